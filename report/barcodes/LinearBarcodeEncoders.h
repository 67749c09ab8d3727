#pragma once

#include <string>

// The encoders of the linear bar codes: each turns an 8-bit text into the symbology's encoded
// string, the data characters with start, stop and check characters, written in the alphabet
// of the pattern tables (BarcodePatterns) that the renderers draw. Characters a symbology cannot
// show are dropped. Each returns false, leaving encoded as it was, for an empty text; EAN-13,
// EAN-8 and UPC-A also for a count of digits they do not take. encoded is written as the text is
// read, so it is another string than text. Plain functions without state: any thread, any length
// of text.

bool encodeCodabar(const std::string &text, std::string &encoded);
// Code set B: bytes 32 to 126 are kept, the check character is computed over them.
bool encodeCode128(const std::string &text, std::string &encoded);
bool encodeCode39(const std::string &text, std::string &encoded);
bool encodeCode93(const std::string &text, std::string &encoded);
// 12 or 13 digits (a 13th, the check digit, is computed anew), or 14, 15, 17 or 18 with a two-
// or five-digit add-on.
bool encodeEan13(const std::string &text, std::string &encoded);
// 7 digits, or 8 with the check digit, which is computed anew.
bool encodeEan8(const std::string &text, std::string &encoded);
// The module sequence itself, one byte per module: 1 bar, 0 space. An odd count of digits gets
// a leading 0.
bool encodeInterleaved2of5(const std::string &text, std::string &encoded);
bool encodeMsi(const std::string &text, std::string &encoded);
bool encodePostnet(const std::string &text, std::string &encoded);
// 11 digits, or 12 with the check digit, or 13, 14, 16 or 17 with a two- or five-digit add-on.
bool encodeUpcA(const std::string &text, std::string &encoded);

// The check digit the symbol prints in place of a wrong one the text gives (EAN-13's 13th digit,
// EAN-8's 8th, UPC-A's 12th, an add-on after it aside); 0 when the text gives no check digit,
// gives the right one, or is no text the symbology (a BarcodeType) takes.
char replacedCheckDigit(const std::string &text, int barcodeType);

// The MSI modulo-10 check digit of a string of digits, for any length.
char msiCheckDigit(const std::string &digits);
