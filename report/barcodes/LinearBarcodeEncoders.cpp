#include "LinearBarcodeEncoders.h"

#include "BarcodeType.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
// The encoders read a text eight bytes at a time, as one 64-bit word, and pick the bytes a
// symbology keeps with word arithmetic: a text has up to some 7,000 characters, and in the fuzzed
// and sanitized builds every test or table look-up per character (each indexed access carries a
// checked and traced comparison there) was most of their time. A byte of a word below is flagged
// by 0x80 in it.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte of a text is the low byte of its word");

constexpr std::uint64_t everyByte(std::uint8_t value)
{
    return 0x0101010101010101ull * value;
}

constexpr std::uint64_t byteFlags = everyByte(0x80);

// The bytes of word from low to high (both below 0x80).
std::uint64_t bytesWithin(std::uint64_t word, std::uint8_t low, std::uint8_t high)
{
    // Bytes of 0x80 and above are left out by ~word; below it, no sum carries into the next byte.
    const std::uint64_t seven = word & ~byteFlags;
    const std::uint64_t atLeastLow = seven + everyByte(std::uint8_t(0x80 - low));
    const std::uint64_t aboveHigh = seven + everyByte(std::uint8_t(0x7F - high));
    return atLeastLow & ~aboveHigh & ~word & byteFlags;
}

std::uint64_t bytesEqualTo(std::uint64_t word, std::uint8_t value)
{
    return bytesWithin(word, value, value);
}

// A flagged byte as 1 in its place, to add or multiply a byte of a word by.
std::uint64_t onesAt(std::uint64_t flags)
{
    return flags >> 7;
}

// Writes the flagged bytes of word one after another to out, which has room for eight, and
// returns how many they are. (Shift counts are kept below 64 by a mask, which spares the
// sanitized build its test of them.)
std::size_t writeFlagged(std::uint64_t word, std::uint64_t flags, char *out)
{
    std::uint64_t packed = 0;
    unsigned count = 0;
    for (unsigned byte = 0; byte < 8; ++byte) {
        const std::uint64_t kept = (flags >> ((8 * byte + 7) & 63)) & 1;
        packed |= ((word >> ((8 * byte) & 63)) & 0xFF) * kept << ((8 * count) & 63);
        count += unsigned(kept);
    }
    std::memcpy(out, &packed, 8);
    return count;
}

// Calls take(word) for every eight bytes of text, the last word filled up with zero bytes,
// which no symbology keeps.
template <typename Take>
void forEachWord(const std::string &text, Take take)
{
    // The length and bytes are taken once: a store through the callee might, for all the
    // compiler knows, change the string, and a loop whose end it cannot fix beforehand has its
    // exit test traced for the fuzzer at every turn.
    const char *bytes = text.data();
    const std::size_t length = text.size();
    const std::size_t whole = length / 8;
    for (std::size_t i = 0; i < whole; ++i) {
        std::uint64_t word;
        std::memcpy(&word, bytes + 8 * i, 8);
        take(word);
    }
    if (length % 8 != 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + 8 * whole, length % 8);
        take(word);
    }
}

// Writes the bytes of text that pick keeps to out, which has room for text.size() + 8 bytes, and
// returns how many it wrote. pick(word, flags) returns the word's bytes as the symbology writes
// them and sets flags to those it keeps.
template <typename Pick>
std::size_t writeKept(const std::string &text, char *out, Pick pick)
{
    std::size_t written = 0;
    forEachWord(text, [&](std::uint64_t word) {
        std::uint64_t flags = 0;
        const std::uint64_t as = pick(word, flags);
        written += writeFlagged(as, flags, out + written);
    });
    return written;
}

std::uint64_t keepDigits(std::uint64_t word, std::uint64_t &flags)
{
    flags = bytesWithin(word, '0', '9');
    return word;
}

// Code 39 and Code 93 show the same 43 characters, letters in either case; the space is written
// "=", the name the pattern tables give it.
std::uint64_t keepCode39Characters(std::uint64_t word, std::uint64_t &flags)
{
    const std::uint64_t upper = word - (bytesWithin(word, 'a', 'z') >> 2); // 0x20 off each small letter
    const std::uint64_t spaces = bytesEqualTo(upper, ' ');
    flags = bytesWithin(upper, '0', '9') | bytesWithin(upper, 'A', 'Z') | bytesWithin(upper, '-', '/')
            | bytesWithin(upper, '$', '%') | bytesEqualTo(upper, '+') | spaces;
    return upper + onesAt(spaces) * ('=' - ' ');
}

// The digits of a text as the encoded string's middle: encoded becomes the opening character,
// the digits and room for the two characters after them; returns the count of digits.
std::size_t writeDigitsAfter(char opening, const std::string &text, std::string &encoded)
{
    encoded.resize(text.size() + 9);
    encoded[0] = opening;
    const std::size_t count = writeKept(text, &encoded[1], keepDigits);
    encoded.resize(count + 3);
    return count;
}

// The digits of EAN and UPC texts, which hold at most 18: how many digits a text has, and the
// digits themselves only when they are few, without a copy of a text that is mostly something else.
struct LeadingDigits
{
    static constexpr std::size_t most = 18;
    char digits[most + 8];
    std::size_t count = 0;

    explicit LeadingDigits(const std::string &text)
    {
        forEachWord(text, [this](std::uint64_t word) {
            count += std::size_t(__builtin_popcountll(bytesWithin(word, '0', '9')));
        });
        if (count <= most)
            writeKept(text, digits, keepDigits);
    }

    // The digits of a text of at most `most` of them.
    std::string first() const { return std::string(digits, count); }
};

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

// The 43 characters of Code 93's data alphabet, by value, and its four shift characters, which
// only check characters use.
const char code93Alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%!#&@";

// The value of every character of Code 93's encoded data, by the name it is written under.
const std::array<std::uint8_t, 256> &code93ValuesWritten()
{
    static const std::array<std::uint8_t, 256> values = [] {
        std::array<std::uint8_t, 256> table{};
        for (int i = 0; i < 43; ++i)
            table[static_cast<unsigned char>(code93Alphabet[i] == ' ' ? '=' : code93Alphabet[i])] = std::uint8_t(i);
        return table;
    }();
    return values;
}

// The sum of a string of digits.
int digitSum(const char *digits, std::size_t count)
{
    int sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += digits[i] - '0';
    return sum;
}

// See msiCheckDigit: the digits numbered from the right from 1, the odd-numbered ones doubled as
// one number, a pair of digits a step.
char msiCheckDigitOf(const char *digits, std::size_t count)
{
    int total = 0;
    int carry = 0;
    const std::size_t pairs = count / 2;
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        const std::size_t odd = count - 1 - 2 * pair;
        const int doubled = 2 * (digits[odd] - '0') + carry;
        total += doubled % 10 + digits[odd - 1] - '0';
        carry = doubled / 10;
    }
    if (count % 2 != 0) {
        const int doubled = 2 * (digits[0] - '0') + carry;
        total += doubled % 10;
        carry = doubled / 10;
    }
    total += carry;
    return char('0' + (10 - total % 10) % 10);
}
} // namespace

bool encodeCodabar(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    encoded.resize(text.size() + 9);
    encoded[0] = 'A';
    const std::size_t kept = writeKept(text, &encoded[1], [](std::uint64_t word, std::uint64_t &flags) {
        // The digits and - . / : $ +
        flags = bytesWithin(word, '-', ':') | bytesEqualTo(word, '$') | bytesEqualTo(word, '+');
        return word;
    });
    encoded[kept + 1] = 'B';
    encoded.resize(kept + 2);
    return true;
}

bool encodeCode128(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    encoded.resize(text.size() + 11);
    encoded[0] = char(204);
    char *data = &encoded[1];
    std::size_t kept = 0;
    // Kept modulo 103 as it goes: the plain weighted sum of a text of some 7,000 characters
    // exceeds an int. A dropped byte adds 0 and does not move the position.
    int sum = 104; // Start B
    int position = 1;
    forEachWord(text, [&](std::uint64_t word) {
        // Bytes 32 to 126; the space is written as character 194.
        const std::uint64_t flags = bytesWithin(word, 32, 126);
        for (unsigned byte = 0; byte < 8; ++byte) {
            const int shown = int((flags >> ((8 * byte + 7) & 63)) & 1);
            const int value = int((word >> ((8 * byte) & 63)) & 0xFF) - 32;
            sum = (sum + position % 103 * value * shown) % 103;
            position += shown;
        }
        kept += writeFlagged(word + onesAt(bytesEqualTo(word, ' ')) * (194 - ' '), flags, data + kept);
    });
    const int check = sum % 103;
    data[kept] = char(check == 0 ? 194 : check <= 94 ? check + 32 : check + 100);
    data[kept + 1] = char(206);
    encoded.resize(kept + 3);
    return true;
}

bool encodeCode39(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    // "=" names the space in the pattern table, so an "=" of the text is dropped like every
    // other character Code 39 cannot show; so is "*", the start and stop character.
    encoded.resize(text.size() + 9);
    encoded[0] = '*';
    const std::size_t kept = writeKept(text, &encoded[1], keepCode39Characters);
    encoded[kept + 1] = '*';
    encoded.resize(kept + 2);
    return true;
}

bool encodeCode93(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    encoded.resize(text.size() + 9);
    encoded[0] = '(';
    const char *body = &encoded[1];
    const std::size_t kept = writeKept(text, &encoded[1], keepCode39Characters);
    const auto &values = code93ValuesWritten();
    int sumC = 0;
    int sumK = 0;
    for (std::size_t weight = 0; weight < kept; ++weight) {
        const int value = values[static_cast<unsigned char>(body[kept - 1 - weight])];
        sumC += value * int(weight % 20 + 1);
        sumK += value * int((weight + 1) % 15 + 1);
    }
    const int checkC = sumC % 47;
    const int checkK = (sumK + checkC) % 47;
    auto character = [](int value) { return value == 38 ? '=' : code93Alphabet[value]; };
    encoded[kept + 1] = character(checkC);
    encoded[kept + 2] = character(checkK);
    encoded[kept + 3] = ')';
    encoded.resize(kept + 4);
    return true;
}

bool encodeEan13(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    const LeadingDigits leading(text);
    if (leading.count > 18)
        return false;
    const std::string digits = leading.first();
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
    const LeadingDigits leading(text);
    if (leading.count != 7 && leading.count != 8)
        return false;
    const std::string digits = leading.first();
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
    const LeadingDigits leading(text);
    if (leading.count > 17)
        return false;
    std::string digits = leading.first();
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

char replacedCheckDigit(const std::string &text, int barcodeType)
{
    const LeadingDigits leading(text);
    if (leading.count > LeadingDigits::most)
        return 0;
    const std::string digits = leading.first();
    // The digits before the check digit, by the counts that give one (add-ons after it).
    std::size_t checked = 0;
    switch (barcodeType) {
    case BarcodeEan13:
        if (digits.size() == 13 || digits.size() == 15 || digits.size() == 18)
            checked = 12;
        break;
    case BarcodeEan8:
        if (digits.size() == 8)
            checked = 7;
        break;
    case BarcodeUpcA:
        if (digits.size() == 12 || digits.size() == 14 || digits.size() == 17)
            checked = 11;
        break;
    default:
        break;
    }
    if (checked == 0)
        return 0;
    const char check = weightedCheckDigit(digits.substr(0, checked));
    return digits[checked] == check ? 0 : check;
}

bool encodeInterleaved2of5(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    // The modules of every pair of digits: the first digit's five elements as bars, the
    // second's as spaces, interleaved, each wide (two modules) or narrow (one). A digit has two
    // wide elements, so a pair is always 14 modules.
    constexpr std::size_t pairModules = 14;
    static const std::array<std::array<char, pairModules>, 100> pairs = [] {
        static const char *const widths[10] = {"00110", "10001", "01001", "11000", "00101",
                                               "10100", "01100", "00011", "10010", "01010"};
        std::array<std::array<char, pairModules>, 100> table{};
        for (int pair = 0; pair < 100; ++pair) {
            std::size_t module = 0;
            for (int e = 0; e < 5; ++e) {
                for (int w = widths[pair / 10][e] == '1' ? 2 : 1; w > 0; --w)
                    table[std::size_t(pair)][module++] = 1;
                for (int w = widths[pair % 10][e] == '1' ? 2 : 1; w > 0; --w)
                    table[std::size_t(pair)][module++] = 0;
            }
        }
        return table;
    }();
    // The digits are gathered at the start of encoded, behind a 0 for an odd count, and the
    // modules written over them from the last pair back: pair k's modules start at 4 + 14 k,
    // past its own digits at 2 k and 2 k + 1, so no digit is overwritten before it is read.
    encoded.resize(text.size() + 9);
    const std::size_t count = writeKept(text, &encoded[1], keepDigits);
    const std::size_t odd = count % 2;
    encoded[0] = '0';
    const std::size_t pairCount = (count + odd) / 2;
    encoded.resize(4 + pairCount * pairModules + 4);
    const char *digits = encoded.data() + 1 - odd;
    char *modules = &encoded[0];
    for (std::size_t k = pairCount; k > 0; --k) {
        const std::size_t pair = std::size_t(digits[2 * (k - 1)] - '0') * 10 + std::size_t(digits[2 * (k - 1) + 1] - '0');
        std::memcpy(modules + 4 + (k - 1) * pairModules, pairs[pair].data(), pairModules);
    }
    static const char start[4] = {1, 0, 1, 0};
    static const char stop[4] = {1, 1, 0, 1};
    std::memcpy(modules, start, 4);
    std::memcpy(modules + 4 + pairCount * pairModules, stop, 4);
    return true;
}

char msiCheckDigit(const std::string &digits)
{
    // Digits numbered from the right from 1: the odd-numbered ones, read left to right, form a
    // number N; T is the digit sum of 2N plus the even-numbered digits. N may have any length,
    // so it is doubled digit by digit from the right.
    return msiCheckDigitOf(digits.data(), digits.size());
}

bool encodeMsi(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    const std::size_t count = writeDigitsAfter('(', text, encoded);
    encoded[count + 1] = msiCheckDigitOf(encoded.data() + 1, count);
    encoded[count + 2] = ')';
    return true;
}

bool encodePostnet(const std::string &text, std::string &encoded)
{
    if (text.empty())
        return false;
    const std::size_t count = writeDigitsAfter('(', text, encoded);
    const int sum = digitSum(encoded.data() + 1, count);
    encoded[count + 1] = char('0' + (10 - sum % 10) % 10);
    encoded[count + 2] = ')';
    return true;
}
