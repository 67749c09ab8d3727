#pragma once

#include <QByteArray>

#include <cstddef>

// The cipher of the data files the program ships (ephemeris files, reading databases):
// byte i of a stored file is the plain byte i XOR key[i % keyLength]. No header, no length
// field, no checksum, so a stored file is exactly as long as its plain content.
namespace DataFileCipher {
// 21 ASCII characters; the reading databases use the same text as local 8-bit bytes.
inline constexpr char key[] = "5203kfp81mzr406bvu317";
inline constexpr std::size_t keyLength = sizeof(key) - 1;

// Scrambling and unscrambling are the same step. Works in place on any bytes, zeros included.
void apply(char *data, std::size_t size);
QByteArray applied(QByteArray data);
}
