#pragma once

#include <string>

// The bar patterns of the linear symbologies, keyed by the characters of the encoded strings
// that LinearBarcodeEncoders writes. A pattern is a run of modules, '1' bar and '0' space; its
// trailing value says what is printed under it. Constant tables, built when the program starts;
// read-only afterwards, so any thread may use them.
struct BarPattern
{
    enum Trailing { NoCaption = -1, LongBars = -2 };

    std::string modules;
    // The caption character (Codabar, Code 39, Code 128, Code 93; 0 for none), or for EAN/UPC
    // and MSI the digit 0-9 printed under it, NoCaption, or LongBars (drawn longer, no caption).
    int trailing = NoCaption;
};

// Each returns the pattern of a key, or null for a character the table does not hold.
const BarPattern *codabarPattern(unsigned char key);
const BarPattern *code39Pattern(unsigned char key);
const BarPattern *code128Pattern(unsigned char key);
const BarPattern *code93Pattern(unsigned char key);
const BarPattern *eanUpcPattern(unsigned char key);
const BarPattern *msiPattern(unsigned char key);
const BarPattern *postnetPattern(unsigned char key);
