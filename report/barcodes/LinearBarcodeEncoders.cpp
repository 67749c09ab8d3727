#include "LinearBarcodeEncoders.h"

#include <array>
#include <cstddef>

namespace {
bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

char upper(unsigned char c)
{
    return char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

std::string digitsOf(const std::string &text)
{
    std::string digits;
    for (const unsigned char c : text) {
        if (isDigit(c))
            digits += char(c);
    }
    return digits;
}

// The check digit of EAN and UPC: weights 3 and 1 from the rightmost digit.
char weightedCheckDigit(const std::string &digits)
{
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = 4 - weight;
    }
    return char('0' + (10 - sum % 10) % 10);
}

// The characters of the EAN/UPC alphabet for a digit character d.
char setA(char d) { return d; }
char setB(char d) { return char(d + 17); }
char setC(char d) { return char(d + 27); }
char longSetA(char d) { return char(d + 49); }
char longSetC(char d) { return char(d + 59); }
char humanReadable(char d) { return char(d <= '4' ? d + 37 : d + 64); }

const char addOnSetA[] = {'"', '#', '$', '%', '&', ',', '.', '/', ':', ';'};
const char addOnSetB[] = {'z', '=', '?', '@', '[', '\\', ']', '_', '{', '}'};

// The parity sets of EAN-13's digits 2 to 7 by its first digit, and of a five-digit add-on by
// its checksum: A odd, B even.
const char *const ean13Parities[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                       "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
const char *const fiveDigitParities[10] = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                           "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};

// The add-on digits in their parity sets with the delineator "!" between neighbours.
std::string addOnText(const std::string &digits)
{
    const char *parity = "";
    if (digits.size() == 2) {
        static const char *const twoDigitParities[4] = {"AA", "AB", "BA", "BB"};
        parity = twoDigitParities[((digits[0] - '0') * 10 + digits[1] - '0') % 4];
    } else if (digits.size() == 5) {
        const int sum = 3 * (digits[0] + digits[2] + digits[4] - 3 * '0') + 9 * (digits[1] + digits[3] - 2 * '0');
        parity = fiveDigitParities[sum % 10];
    } else {
        return std::string();
    }
    std::string text = "+";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0)
            text += '!';
        const int d = digits[i] - '0';
        text += parity[i] == 'A' ? addOnSetA[d] : addOnSetB[d];
    }
    return text;
}
// The 43 characters of Code 93's data alphabet, by value.
const char code93Alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%!#&@";

// The Code 93 value of every byte, -1 for a byte not in the alphabet: one look-up a character
// instead of a search of the alphabet, for texts of thousands of characters.
const std::array<signed char, 256> &code93Values()
{
    static const std::array<signed char, 256> values = [] {
        std::array<signed char, 256> table;
        table.fill(-1);
        for (int i = 0; i < 43; ++i)
            table[static_cast<unsigned char>(code93Alphabet[i])] = static_cast<signed char>(i);
        return table;
    }();
    return values;
}
} // namespace

bool encodeCodabar(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    std::string kept;
    for (const unsigned char c : text) {
        if (isDigit(c) || c == '$' || c == '+' || c == '-' || c == '.' || c == '/' || c == ':')
            kept += char(c);
    }
    encoded = "A" + kept + "B";
    return true;
}

bool encodeCode128(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    std::string data;
    // Kept modulo 103 as it goes: the plain weighted sum of a text of some 7,000 characters
    // exceeds an int.
    int sum = 104; // Start B
    int position = 1;
    for (const unsigned char c : text) {
        if (c < 32 || c > 126)
            continue;
        sum = (sum + position++ % 103 * (c - 32)) % 103;
        data += c == ' ' ? char(194) : char(c);
    }
    const int check = sum % 103;
    const char checkCharacter = char(check == 0 ? 194 : check <= 94 ? check + 32 : check + 100);
    encoded = char(204) + data + checkCharacter + char(206);
    return true;
}

bool encodeCode39(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    // "=" names the space in the pattern table, so an "=" of the text is dropped like every
    // other character Code 39 cannot show; so is "*", the start and stop character.
    std::string kept;
    for (const unsigned char c : text) {
        const char u = upper(c);
        if (u == ' ')
            kept += '=';
        else if (isDigit(u) || (u >= 'A' && u <= 'Z') || u == '-' || u == '.' || u == '$' || u == '/' || u == '+'
                 || u == '%')
            kept += u;
    }
    encoded = "*" + kept + "*";
    return true;
}

bool encodeCode93(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    const auto &values = code93Values();
    const auto valueOf = [&values](char c) { return int(values[static_cast<unsigned char>(c)]); };
    std::string kept;
    for (const unsigned char c : text) {
        const char u = upper(c);
        if (valueOf(u) >= 0)
            kept += u;
    }
    int sumC = 0;
    int sumK = 0;
    int weight = 0;
    for (auto it = kept.rbegin(); it != kept.rend(); ++it, ++weight) {
        const int value = valueOf(*it);
        sumC += value * (weight % 20 + 1);
        sumK += value * ((weight + 1) % 15 + 1);
    }
    const int checkC = sumC % 47;
    const int checkK = (sumK + checkC) % 47;
    auto character = [](int value) { return value == 38 ? '=' : code93Alphabet[value]; };
    std::string body;
    for (const char c : kept)
        body += c == ' ' ? '=' : c;
    encoded = "(" + body + character(checkC) + character(checkK) + ")";
    return true;
}

bool encodeEan13(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    const std::string digits = digitsOf(text);
    std::string addOn;
    switch (digits.size()) {
    case 12: case 13: break;
    case 14: addOn = digits.substr(12, 2); break;
    case 15: addOn = digits.substr(13, 2); break;
    case 17: addOn = digits.substr(12, 5); break;
    case 18: addOn = digits.substr(13, 5); break;
    default: return false;
    }
    const std::string main = digits.substr(0, 12) + weightedCheckDigit(digits.substr(0, 12));
    const char *parity = ean13Parities[main[0] - '0'];
    std::string result;
    result += humanReadable(main[0]);
    result += '(';
    for (int i = 1; i <= 6; ++i)
        result += parity[i - 1] == 'A' ? setA(main[i]) : setB(main[i]);
    result += '*';
    for (int i = 7; i <= 12; ++i)
        result += setC(main[i]);
    result += '(';
    if (!addOn.empty())
        result += " " + addOnText(addOn);
    encoded = result;
    return true;
}

bool encodeEan8(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    const std::string digits = digitsOf(text);
    if (digits.size() != 7 && digits.size() != 8)
        return false;
    const std::string main = digits.substr(0, 7) + weightedCheckDigit(digits.substr(0, 7));
    std::string result = "(";
    for (int i = 0; i < 4; ++i)
        result += setA(main[i]);
    result += '*';
    for (int i = 4; i < 8; ++i)
        result += setC(main[i]);
    result += '(';
    encoded = result;
    return true;
}

bool encodeUpcA(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    std::string digits = digitsOf(text);
    // A given check digit (the 12th) is dropped; it is computed anew.
    if (digits.size() == 12 || digits.size() == 14 || digits.size() == 17)
        digits.erase(11, 1);
    if (digits.size() != 11 && digits.size() != 13 && digits.size() != 16)
        return false;
    const std::string main = digits.substr(0, 11);
    const char check = weightedCheckDigit(main);
    std::string result;
    result += humanReadable(main[0]);
    result += '(';
    result += longSetA(main[0]);
    for (int i = 1; i <= 5; ++i)
        result += setA(main[i]);
    result += '*';
    for (int i = 6; i <= 10; ++i)
        result += setC(main[i]);
    result += longSetC(check);
    result += '(';
    result += humanReadable(check);
    result += addOnText(digits.substr(11));
    encoded = result;
    return true;
}

bool encodeInterleaved2of5(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    // Wide (1) and narrow (0) elements of each digit.
    static const char *const widths[10] = {"00110", "10001", "01001", "11000", "00101",
                                           "10100", "01100", "00011", "10010", "01010"};
    std::string digits = digitsOf(text);
    if (digits.size() % 2 != 0)
        digits.insert(digits.begin(), '0');
    std::string modules = {1, 0, 1, 0};
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const char *bars = widths[digits[i] - '0'];
        const char *spaces = widths[digits[i + 1] - '0'];
        for (int e = 0; e < 5; ++e) {
            modules.append(bars[e] == '1' ? 2 : 1, char(1));
            modules.append(spaces[e] == '1' ? 2 : 1, char(0));
        }
    }
    modules += std::string{1, 1, 0, 1};
    encoded = modules;
    return true;
}

char msiCheckDigit(const std::string &digits)
{
    // Digits numbered from the right from 1: the odd-numbered ones, read left to right, form a
    // number N; T is the digit sum of 2N plus the even-numbered digits. N may have any length,
    // so it is doubled digit by digit from the right.
    int total = 0;
    int carry = 0;
    for (std::size_t fromRight = 1; fromRight <= digits.size(); ++fromRight) {
        const int d = digits[digits.size() - fromRight] - '0';
        if (fromRight % 2 == 0) {
            total += d;
            continue;
        }
        const int doubled = 2 * d + carry;
        total += doubled % 10;
        carry = doubled / 10;
    }
    total += carry;
    return char('0' + (10 - total % 10) % 10);
}

bool encodeMsi(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    const std::string digits = digitsOf(text);
    encoded = "(" + digits + msiCheckDigit(digits) + ")";
    return true;
}

bool encodePostnet(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    const std::string digits = digitsOf(text);
    int sum = 0;
    for (const char d : digits)
        sum += d - '0';
    encoded = "(" + digits + char('0' + (10 - sum % 10) % 10) + ")";
    return true;
}
