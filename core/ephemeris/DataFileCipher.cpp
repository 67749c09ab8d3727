#include "DataFileCipher.h"

#include <QtGlobal>

#include <array>
#include <cstring>

void DataFileCipher::apply(char *data, std::size_t size)
{
    // Eight key lengths make whole 64-bit words: the bulk of a file is masked a word at a time
    // (the files run to megabytes), its last bytes one at a time.
    constexpr std::size_t runLength = keyLength * sizeof(quint64);
    static const std::array<quint64, keyLength> run = [] {
        char bytes[runLength];
        for (std::size_t i = 0; i < runLength; ++i)
            bytes[i] = key[i % keyLength];
        std::array<quint64, keyLength> words{};
        std::memcpy(words.data(), bytes, runLength);
        return words;
    }();
    std::size_t start = 0;
    for (; start + runLength <= size; start += runLength) {
        for (std::size_t w = 0; w < keyLength; ++w) {
            quint64 word;
            std::memcpy(&word, data + start + w * sizeof word, sizeof word);
            word ^= run[w];
            std::memcpy(data + start + w * sizeof word, &word, sizeof word);
        }
    }
    // start is a whole number of key lengths: the key starts over there.
    for (std::size_t i = start; i < size; ++i)
        data[i] = char(data[i] ^ key[(i - start) % keyLength]);
}

QByteArray DataFileCipher::applied(QByteArray data)
{
    apply(data.data(), std::size_t(data.size()));
    return data;
}
