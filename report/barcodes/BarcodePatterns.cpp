/*
 * Supplies the bar patterns of the linear symbologies. Each has a table of 256 slots indexed by a
 * character code, built once during static initialisation and constant afterwards; the public
 * functions at the end look a key up in their own table. A pattern pairs a string of modules, '1'
 * for a bar and '0' for a space, with a caption value. POSTNET differs: its digits '1' and '0'
 * stand for bar heights. The keys are the characters the encoded strings are made of, so a changed
 * key has to be changed in the matching encoder too.
 */
#include "BarcodePatterns.h"

#include <array>

namespace {
using PatternTable = std::array<BarPattern, 256>;

// An empty module string marks a slot that was never filled, so each real entry needs at least one
// module. The key cannot run past the table, which has a slot for each of the 256 values of an
// unsigned char.
const BarPattern *lookUp(const PatternTable &table, unsigned char key)
{
    return table[key].modules.empty() ? nullptr : &table[key];
}

// Modules of alternating bars and spaces (bar first) of the given widths.
std::string fromWidths(const char *widths)
{
    // Even positions are bars and odd ones spaces: "212222" becomes 11 0 11 00 11 00, which is 11
    // modules. Each width is a single decimal digit.
    std::string modules;
    for (int i = 0; widths[i]; ++i)
        modules.append(std::string::size_type(widths[i] - '0'), i % 2 == 0 ? '1' : '0');
    return modules;
}

// Modules of alternating bars and spaces (bar first), each narrow (0) or wide (1).
std::string fromWideNarrow(const char *elements, int narrowBar, int wideBar, int narrowSpace, int wideSpace)
{
    // Builds a width string first and leaves the expansion to fromWidths(), so the four widths
    // must stay between 1 and 9. With Code 39 widths (narrow 1, wide 2), "000110100" becomes
    // "111221211", a character of 12 modules.
    std::string widths;
    for (int i = 0; elements[i]; ++i) {
        const bool wide = elements[i] == '1';
        const int width = i % 2 == 0 ? (wide ? wideBar : narrowBar) : (wide ? wideSpace : narrowSpace);
        widths += char('0' + width);
    }
    return fromWidths(widths.c_str());
}

const PatternTable codabarTable = [] {
    // Bar, space, bar, space, bar, space, bar: 1 wide, 0 narrow. Drawn as modules: narrow bar 1,
    // wide bar 3, narrow space 2, wide space 4, so a character is 14 or 16 modules.
    static const struct { char key; const char *elements; } entries[] = {
        {'0', "0000011"}, {'1', "0000110"}, {'2', "0001001"}, {'3', "1100000"}, {'4', "0010010"},
        {'5', "1000010"}, {'6', "0100001"}, {'7', "0100100"}, {'8', "0110000"}, {'9', "1001000"},
        {'-', "0001100"}, {'$', "0011000"}, {':', "1000101"}, {'/', "1010001"}, {'.', "1010100"},
        {'+', "0010101"}, {'A', "0011010"}, {'B', "0101001"}, {'C', "0001011"}, {'D', "0001110"}};
    // The keys are cast to unsigned char before indexing because plain char may be signed, which
    // would make a code above 127 a negative index.
    PatternTable table;
    for (const auto &entry : entries)
        table[static_cast<unsigned char>(entry.key)] = {fromWideNarrow(entry.elements, 1, 3, 2, 4), entry.key};
    return table;
}();

const PatternTable code39Table = [] {
    // Five bars and four spaces interleaved, bar first: 1 wide, 0 narrow. "=" is the space.
    static const struct { char key; const char *elements; } entries[] = {
        {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
        {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
        {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
        {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
        {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
        {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
        {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
        {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {'=', "011000100"}, {'*', "010010100"},
        {'$', "010101000"}, {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"}};
    PatternTable table;
    for (const auto &entry : entries) {
        const int caption = entry.key == '=' || entry.key == '*' ? ' ' : entry.key;
        table[static_cast<unsigned char>(entry.key)] = {fromWideNarrow(entry.elements, 1, 2, 1, 2), caption};
    }
    return table;
}();

const PatternTable code128Table = [] {
    // Bar and space widths of the values 0 to 102 and of Start B and Stop.
    static const char *const widths[103] = {
        "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
        "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
        "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
        "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
        "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
        "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
        "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
        "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
        "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
        "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
        "114131", "311141", "411131"};
    PatternTable table;
    // Value 0 is the space: code 32 in the data, code 194 for the check character.
    table[32] = {fromWidths(widths[0]), ' '};
    table[194] = {fromWidths(widths[0]), ' '};
    // Values 1 to 94 sit at their ASCII codes: value 33 is 'A' at key 65. From 95 on, the offset
    // is 100 instead of 32, which gives keys 195 to 202 and keeps them clear of the ASCII range.
    // Start B (value 104) and Stop (value 106) follow the same offset, at 204 and 206.
    for (int value = 1; value <= 94; ++value)
        table[std::size_t(value + 32)] = {fromWidths(widths[value]), value + 32};
    for (int value = 95; value <= 102; ++value)
        table[std::size_t(value + 100)] = {fromWidths(widths[value]), 0};
    table[204] = {fromWidths("211214"), 0};  // Start B
    table[206] = {fromWidths("2331112"), 0}; // Stop with its final bar
    return table;
}();

const PatternTable code93Table = [] {
    static const struct { char key; const char *modules; } entries[] = {
        {'0', "100010100"}, {'1', "101001000"}, {'2', "101000100"}, {'3', "101000010"}, {'4', "100101000"},
        {'5', "100100100"}, {'6', "100100010"}, {'7', "101010000"}, {'8', "100010010"}, {'9', "100001010"},
        {'A', "110101000"}, {'B', "110100100"}, {'C', "110100010"}, {'D', "110010100"}, {'E', "110010010"},
        {'F', "110001010"}, {'G', "101101000"}, {'H', "101100100"}, {'I', "101100010"}, {'J', "100110100"},
        {'K', "100011010"}, {'L', "101011000"}, {'M', "101001100"}, {'N', "101000110"}, {'O', "100101100"},
        {'P', "100010110"}, {'Q', "110110100"}, {'R', "110110010"}, {'S', "110101100"}, {'T', "110100110"},
        {'U', "110010110"}, {'V', "110011010"}, {'W', "101101100"}, {'X', "101100110"}, {'Y', "100110110"},
        {'Z', "100111010"}, {'-', "100101110"}, {'.', "111010100"}, {'=', "111010010"}, {'$', "111001010"},
        {'/', "101101110"}, {'+', "101110110"}, {'%', "110101110"},
        // The shift characters ($), (%), (/) and (+), which appear only as check characters.
        {'!', "100100110"}, {'#', "111011010"}, {'&', "111010110"}, {'@', "100110010"},
        {'(', "101011110"}, {')', "1010111101"}};
    PatternTable table;
    for (const auto &entry : entries) {
        int caption = entry.key;
        // '(' and ')' are the start and stop patterns. They share the same nine modules, and ')'
        // adds the final bar that closes the symbol, so it is 10 modules wide.
        if (entry.key == '=')
            caption = ' ';
        else if (entry.key == '(' || entry.key == ')')
            caption = 0;
        table[static_cast<unsigned char>(entry.key)] = {entry.modules, caption};
    }
    // Gives the space its own key with the pattern and caption of '='. The copy has to follow the
    // loop, since the '=' slot is empty until then.
    table[' '] = table['='];
    return table;
}();

const PatternTable eanUpcTable = [] {
    // Number set A (odd parity); set C is its complement and set B set C reversed.
    static const char *const setA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                         "0110001", "0101111", "0111011", "0110111", "0001011"};
    static const char addOnSetA[] = {'"', '#', '$', '%', '&', ',', '.', '/', ':', ';'};
    static const char addOnSetB[] = {'z', '=', '?', '@', '[', '\\', ']', '_', '{', '}'};
    PatternTable table;
    // One digit gets several keys, and the key picks both the number set and the way the digit is
    // drawn. For d = 3, set A is "0111101", set C "1000010" and set B "0100001"; they are stored
    // at '3', 'N' and 'D'. Captions here are the digit values 0 to 9, not character codes as in
    // the Code 39 table.
    for (int d = 0; d < 10; ++d) {
        const std::string a = setA[d];
        std::string c = a;
        for (char &m : c)
            m = m == '1' ? '0' : '1';
        const std::string b(c.rbegin(), c.rend());
        const unsigned char digit = static_cast<unsigned char>('0' + d);
        table[digit] = {a, d};
        table[digit + 17] = {b, d};
        table[digit + 27] = {c, d};
        // The same modules again with LongBars in place of the digit's caption: 'a' to 'j' for set
        // A and 'k' to 't' for set C.
        table[digit + 49] = {a, BarPattern::LongBars};
        table[digit + 59] = {c, BarPattern::LongBars};
        // Thirteen blank modules that carry just a caption, for a digit printed beside the bars.
        // The keys are split to stay clear of the others: 0 to 4 are 'U' to 'Y', 5 to 9 are 'u' to
        // 'y'.
        table[d <= 4 ? digit + 37 : digit + 64] = {std::string(13, '0'), d};
        table[static_cast<unsigned char>(addOnSetA[d])] = {a, d};
        table[static_cast<unsigned char>(addOnSetB[d])] = {b, d};
    }
    // '(' is the outer guard and '*' the centre guard. '+' opens an add-on symbol and '!'
    // separates its digits, while ' ' is a gap as wide as one digit.
    table['('] = {"101", BarPattern::LongBars};
    table['*'] = {"01010", BarPattern::LongBars};
    table[' '] = {std::string(7, '0'), BarPattern::NoCaption};
    table['+'] = {"1011", BarPattern::NoCaption};
    table['!'] = {"01", BarPattern::NoCaption};
    return table;
}();

const PatternTable msiTable = [] {
    PatternTable table;
    table['('] = {"110", BarPattern::NoCaption};
    table[')'] = {"1001", BarPattern::NoCaption};
    for (int d = 0; d < 10; ++d) {
        std::string modules;
        // Writes the digit's four bits from the highest down, a set bit as a wide bar and a clear
        // one as a narrow bar, three modules each: 5 is 0101, so "100110100110".
        for (int bit = 3; bit >= 0; --bit)
            modules += (d >> bit) & 1 ? "110" : "100";
        table[std::size_t('0' + d)] = {modules, d};
    }
    return table;
}();

const PatternTable postnetTable = [] {
    // Full (1) and half (0) bars of each digit.
    static const char *const bars[10] = {"11000", "00011", "00101", "00110", "01001",
                                         "01010", "01100", "10001", "10010", "10100"};
    PatternTable table;
    // Both frame keys give a single full bar. In this table one character of the string is one
    // whole bar, so a digit is five bars, two of them full, and its '0' is a short bar rather than
    // a space.
    table['('] = {"1", BarPattern::NoCaption};
    table[')'] = {"1", BarPattern::NoCaption};
    for (int d = 0; d < 10; ++d)
        table[std::size_t('0' + d)] = {bars[d], BarPattern::NoCaption};
    return table;
}();
} // namespace

// The returned pointers refer to the constant tables above and stay valid while the program runs;
// a key without a pattern gives null, which callers must test. Static initialisers in other source
// files must not call these functions, because they may run before the tables are filled.
const BarPattern *codabarPattern(unsigned char key) { return lookUp(codabarTable, key); }
const BarPattern *code39Pattern(unsigned char key) { return lookUp(code39Table, key); }
const BarPattern *code128Pattern(unsigned char key) { return lookUp(code128Table, key); }
const BarPattern *code93Pattern(unsigned char key) { return lookUp(code93Table, key); }
const BarPattern *eanUpcPattern(unsigned char key) { return lookUp(eanUpcTable, key); }
const BarPattern *msiPattern(unsigned char key) { return lookUp(msiTable, key); }
const BarPattern *postnetPattern(unsigned char key) { return lookUp(postnetTable, key); }
