#include "DataFileCipher.h"

void DataFileCipher::apply(char *data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        data[i] = char(data[i] ^ key[i % keyLength]);
}

QByteArray DataFileCipher::applied(QByteArray data)
{
    apply(data.data(), std::size_t(data.size()));
    return data;
}
