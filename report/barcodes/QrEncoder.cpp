#include "QrEncoder.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr int versionCount = 40;
constexpr int maximumDataBits = 23648; // data capacity of version 40-L

// Error-correction blocks of one version at one level: every block carries ecPerBlock
// error-correction codewords; the first group has blocks1 blocks of data1 data codewords, the
// second blocks2 blocks of data2 (one more).
struct BlockLayout
{
    int ecPerBlock;
    int blocks1;
    int data1;
    int blocks2;
    int data2;

    constexpr int blockCount() const { return blocks1 + blocks2; }
    constexpr int dataCodewords() const { return blocks1 * data1 + blocks2 * data2; }
};

struct VersionInfo
{
    int totalCodewords;
    BlockLayout levels[4]; // L, M, Q, H
    int alignment[7];      // centre coordinates of the alignment patterns; 0 ends the list
};

// Codeword capacity, error-correction block structure and alignment-pattern positions of the
// standard, versions 1 to 40.
constexpr VersionInfo versions[versionCount] = {
    {26, {{7, 1, 19, 0, 0}, {10, 1, 16, 0, 0}, {13, 1, 13, 0, 0}, {17, 1, 9, 0, 0}}, {}},
    {44, {{10, 1, 34, 0, 0}, {16, 1, 28, 0, 0}, {22, 1, 22, 0, 0}, {28, 1, 16, 0, 0}}, {6, 18}},
    {70, {{15, 1, 55, 0, 0}, {26, 1, 44, 0, 0}, {18, 2, 17, 0, 0}, {22, 2, 13, 0, 0}}, {6, 22}},
    {100, {{20, 1, 80, 0, 0}, {18, 2, 32, 0, 0}, {26, 2, 24, 0, 0}, {16, 4, 9, 0, 0}}, {6, 26}},
    {134, {{26, 1, 108, 0, 0}, {24, 2, 43, 0, 0}, {18, 2, 15, 2, 16}, {22, 2, 11, 2, 12}}, {6, 30}},
    {172, {{18, 2, 68, 0, 0}, {16, 4, 27, 0, 0}, {24, 4, 19, 0, 0}, {28, 4, 15, 0, 0}}, {6, 34}},
    {196, {{20, 2, 78, 0, 0}, {18, 4, 31, 0, 0}, {18, 2, 14, 4, 15}, {26, 4, 13, 1, 14}}, {6, 22, 38}},
    {242, {{24, 2, 97, 0, 0}, {22, 2, 38, 2, 39}, {22, 4, 18, 2, 19}, {26, 4, 14, 2, 15}}, {6, 24, 42}},
    {292, {{30, 2, 116, 0, 0}, {22, 3, 36, 2, 37}, {20, 4, 16, 4, 17}, {24, 4, 12, 4, 13}}, {6, 26, 46}},
    {346, {{18, 2, 68, 2, 69}, {26, 4, 43, 1, 44}, {24, 6, 19, 2, 20}, {28, 6, 15, 2, 16}}, {6, 28, 50}},
    {404, {{20, 4, 81, 0, 0}, {30, 1, 50, 4, 51}, {28, 4, 22, 4, 23}, {24, 3, 12, 8, 13}}, {6, 30, 54}},
    {466, {{24, 2, 92, 2, 93}, {22, 6, 36, 2, 37}, {26, 4, 20, 6, 21}, {28, 7, 14, 4, 15}}, {6, 32, 58}},
    {532, {{26, 4, 107, 0, 0}, {22, 8, 37, 1, 38}, {24, 8, 20, 4, 21}, {22, 12, 11, 4, 12}}, {6, 34, 62}},
    {581, {{30, 3, 115, 1, 116}, {24, 4, 40, 5, 41}, {20, 11, 16, 5, 17}, {24, 11, 12, 5, 13}}, {6, 26, 46, 66}},
    {655, {{22, 5, 87, 1, 88}, {24, 5, 41, 5, 42}, {30, 5, 24, 7, 25}, {24, 11, 12, 7, 13}}, {6, 26, 48, 70}},
    {733, {{24, 5, 98, 1, 99}, {28, 7, 45, 3, 46}, {24, 15, 19, 2, 20}, {30, 3, 15, 13, 16}}, {6, 26, 50, 74}},
    {815, {{28, 1, 107, 5, 108}, {28, 10, 46, 1, 47}, {28, 1, 22, 15, 23}, {28, 2, 14, 17, 15}}, {6, 30, 54, 78}},
    {901, {{30, 5, 120, 1, 121}, {26, 9, 43, 4, 44}, {28, 17, 22, 1, 23}, {28, 2, 14, 19, 15}}, {6, 30, 56, 82}},
    {991, {{28, 3, 113, 4, 114}, {26, 3, 44, 11, 45}, {26, 17, 21, 4, 22}, {26, 9, 13, 16, 14}}, {6, 30, 58, 86}},
    {1085, {{28, 3, 107, 5, 108}, {26, 3, 41, 13, 42}, {30, 15, 24, 5, 25}, {28, 15, 15, 10, 16}}, {6, 34, 62, 90}},
    {1156, {{28, 4, 116, 4, 117}, {26, 17, 42, 0, 0}, {28, 17, 22, 6, 23}, {30, 19, 16, 6, 17}}, {6, 28, 50, 72, 94}},
    {1258, {{28, 2, 111, 7, 112}, {28, 17, 46, 0, 0}, {30, 7, 24, 16, 25}, {24, 34, 13, 0, 0}}, {6, 26, 50, 74, 98}},
    {1364, {{30, 4, 121, 5, 122}, {28, 4, 47, 14, 48}, {30, 11, 24, 14, 25}, {30, 16, 15, 14, 16}}, {6, 30, 54, 78, 102}},
    {1474, {{30, 6, 117, 4, 118}, {28, 6, 45, 14, 46}, {30, 11, 24, 16, 25}, {30, 30, 16, 2, 17}}, {6, 28, 54, 80, 106}},
    {1588, {{26, 8, 106, 4, 107}, {28, 8, 47, 13, 48}, {30, 7, 24, 22, 25}, {30, 22, 15, 13, 16}}, {6, 32, 58, 84, 110}},
    {1706, {{28, 10, 114, 2, 115}, {28, 19, 46, 4, 47}, {28, 28, 22, 6, 23}, {30, 33, 16, 4, 17}}, {6, 30, 58, 86, 114}},
    {1828, {{30, 8, 122, 4, 123}, {28, 22, 45, 3, 46}, {30, 8, 23, 26, 24}, {30, 12, 15, 28, 16}}, {6, 34, 62, 90, 118}},
    {1921, {{30, 3, 117, 10, 118}, {28, 3, 45, 23, 46}, {30, 4, 24, 31, 25}, {30, 11, 15, 31, 16}}, {6, 26, 50, 74, 98, 122}},
    {2051, {{30, 7, 116, 7, 117}, {28, 21, 45, 7, 46}, {30, 1, 23, 37, 24}, {30, 19, 15, 26, 16}}, {6, 30, 54, 78, 102, 126}},
    {2185, {{30, 5, 115, 10, 116}, {28, 19, 47, 10, 48}, {30, 15, 24, 25, 25}, {30, 23, 15, 25, 16}}, {6, 26, 52, 78, 104, 130}},
    {2323, {{30, 13, 115, 3, 116}, {28, 2, 46, 29, 47}, {30, 42, 24, 1, 25}, {30, 23, 15, 28, 16}}, {6, 30, 56, 82, 108, 134}},
    {2465, {{30, 17, 115, 0, 0}, {28, 10, 46, 23, 47}, {30, 10, 24, 35, 25}, {30, 19, 15, 35, 16}}, {6, 34, 60, 86, 112, 138}},
    {2611, {{30, 17, 115, 1, 116}, {28, 14, 46, 21, 47}, {30, 29, 24, 19, 25}, {30, 11, 15, 46, 16}}, {6, 30, 58, 86, 114, 142}},
    {2761, {{30, 13, 115, 6, 116}, {28, 14, 46, 23, 47}, {30, 44, 24, 7, 25}, {30, 59, 16, 1, 17}}, {6, 34, 62, 90, 118, 146}},
    {2876, {{30, 12, 121, 7, 122}, {28, 12, 47, 26, 48}, {30, 39, 24, 14, 25}, {30, 22, 15, 41, 16}}, {6, 30, 54, 78, 102, 126, 150}},
    {3034, {{30, 6, 121, 14, 122}, {28, 6, 47, 34, 48}, {30, 46, 24, 10, 25}, {30, 2, 15, 64, 16}}, {6, 24, 50, 76, 102, 128, 154}},
    {3196, {{30, 17, 122, 4, 123}, {28, 29, 46, 14, 47}, {30, 49, 24, 10, 25}, {30, 24, 15, 46, 16}}, {6, 28, 54, 80, 106, 132, 158}},
    {3362, {{30, 4, 122, 18, 123}, {28, 13, 46, 32, 47}, {30, 48, 24, 14, 25}, {30, 42, 15, 32, 16}}, {6, 32, 58, 84, 110, 136, 162}},
    {3532, {{30, 20, 117, 4, 118}, {28, 40, 47, 7, 48}, {30, 43, 24, 22, 25}, {30, 10, 15, 67, 16}}, {6, 26, 54, 82, 110, 138, 166}},
    {3706, {{30, 19, 118, 6, 119}, {28, 18, 47, 31, 48}, {30, 34, 24, 34, 25}, {30, 20, 15, 61, 16}}, {6, 30, 58, 86, 114, 142, 170}},
};

// The table is typed by hand: every level's blocks must fill exactly the version's codewords.
constexpr bool blocksFillVersions()
{
    for (const VersionInfo &info : versions) {
        for (const BlockLayout &layout : info.levels) {
            if (layout.dataCodewords() + layout.blockCount() * layout.ecPerBlock != info.totalCodewords)
                return false;
            if (layout.blocks2 != 0 && layout.data2 != layout.data1 + 1)
                return false;
        }
    }
    return true;
}
static_assert(blocksFillVersions(), "a block layout does not fill its version");
static_assert(versions[versionCount - 1].levels[0].dataCodewords() * 8 == maximumDataBits, "version 40-L");

// Character-count widths in bits: [mode][version group 1-9, 10-26, 27-40].
constexpr int countBits[3][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}};
constexpr int groupFirstVersion[3] = {1, 10, 27};
constexpr int groupLastVersion[3] = {9, 26, 40};

int groupOf(int version)
{
    return version <= 9 ? 0 : version <= 26 ? 1 : 2;
}

// GF(256) with the field polynomial x^8 + x^4 + x^3 + x^2 + 1.
struct GaloisField
{
    std::uint8_t exp[512] = {};
    std::uint8_t log[256] = {};

    constexpr GaloisField()
    {
        int value = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = std::uint8_t(value);
            log[value] = std::uint8_t(i);
            value <<= 1;
            if (value & 0x100)
                value ^= 0x11D;
        }
        for (int i = 255; i < 512; ++i)
            exp[i] = exp[i - 255];
    }

    constexpr std::uint8_t multiply(std::uint8_t a, std::uint8_t b) const
    {
        return a == 0 || b == 0 ? 0 : exp[log[a] + log[b]];
    }
};
constexpr GaloisField field;

// The most error-correction codewords of one block in any version.
constexpr int mostEcCodewords = 30;

// How many different counts of error-correction codewords a block has across the versions.
constexpr int ecCountsUsed()
{
    bool used[mostEcCodewords + 1] = {};
    int counts = 0;
    for (const VersionInfo &info : versions) {
        for (const BlockLayout &layout : info.levels) {
            if (layout.ecPerBlock < 1 || layout.ecPerBlock > mostEcCodewords)
                return -1;
            if (!used[layout.ecPerBlock])
                ++counts;
            used[layout.ecPerBlock] = true;
        }
    }
    return counts;
}

// The generator polynomial (x - a^0)(x - a^1)...(x - a^(n-1)) of every count n of error-correction
// codewords the versions use, multiplied by every possible factor, worked out once for the
// process: the division below then takes one row a data codeword. A row is four 64-bit words,
// coefficient j + 1 (highest power first) times the factor in byte j, bytes past n zero.
class GeneratorProducts
{
public:
    using Row = std::uint64_t[4];

    GeneratorProducts()
    {
        for (const VersionInfo &info : versions) {
            for (const BlockLayout &layout : info.levels) {
                if (tableOfCount[layout.ecPerBlock] < 0)
                    fill(layout.ecPerBlock);
            }
        }
    }

    const Row *rowsFor(int ecCount) const { return rows[tableOfCount[ecCount]]; }

private:
    void fill(int ecCount)
    {
        std::uint8_t generator[mostEcCodewords + 1] = {1};
        for (int root = 0; root < ecCount; ++root) {
            for (int i = root + 1; i >= 1; --i)
                generator[i] ^= field.multiply(field.exp[root], generator[i - 1]);
        }
        Row *table = rows[tables];
        for (int factor = 0; factor < 256; ++factor) {
            for (int j = 0; j < ecCount; ++j)
                table[factor][j >> 3] |= std::uint64_t(field.multiply(generator[j + 1], std::uint8_t(factor))) << (8 * (j & 7));
        }
        tableOfCount[ecCount] = tables++;
    }

    Row rows[ecCountsUsed()][256] = {};
    int tableOfCount[mostEcCodewords + 1] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                             -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int tables = 0;
};

const GeneratorProducts &generatorProducts()
{
    static const GeneratorProducts products;
    return products;
}

// The error-correction codewords of one block: the remainder of the data polynomial divided by
// the generator polynomial, a data codeword a step. The remainder is held as four words, codeword
// j in byte j: each step moves it down a codeword and adds the generator times the codeword that
// left it, all four words at once, with no test per coefficient.
void reedSolomon(const std::uint8_t *data, int dataCount, int ecCount, std::uint8_t *remainder)
{
    const GeneratorProducts::Row *rows = generatorProducts().rowsFor(ecCount);
    std::uint64_t r0 = 0;
    std::uint64_t r1 = 0;
    std::uint64_t r2 = 0;
    std::uint64_t r3 = 0;
    for (int i = 0; i < dataCount; ++i) {
        const std::uint64_t *row = rows[std::uint8_t(data[i] ^ std::uint8_t(r0))];
        r0 = ((r0 >> 8) | (r1 << 56)) ^ row[0];
        r1 = ((r1 >> 8) | (r2 << 56)) ^ row[1];
        r2 = ((r2 >> 8) | (r3 << 56)) ^ row[2];
        r3 = (r3 >> 8) ^ row[3];
    }
    const std::uint64_t words[4] = {r0, r1, r2, r3};
    for (int j = 0; j < ecCount; ++j)
        remainder[j] = std::uint8_t(words[j >> 3] >> (8 * (j & 7)));
}

// The value of every byte in alphanumeric mode, -1 for a byte that mode cannot hold: one look-up
// a byte, for inputs of thousands of bytes classified once per version group.
struct AlphanumericValues
{
    signed char value[256] = {};

    constexpr AlphanumericValues()
    {
        const char symbols[] = " $%*+-./:";
        for (int c = 0; c < 256; ++c) {
            value[c] = -1;
            if (c >= '0' && c <= '9')
                value[c] = static_cast<signed char>(c - '0');
            else if (c >= 'A' && c <= 'Z')
                value[c] = static_cast<signed char>(c - 'A' + 10);
        }
        for (int i = 0; symbols[i]; ++i)
            value[static_cast<unsigned char>(symbols[i])] = static_cast<signed char>(36 + i);
    }
};
constexpr AlphanumericValues alphanumericValues;

int alphanumericValue(unsigned char c)
{
    return alphanumericValues.value[c];
}

int modeOf(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return QrEncoder::ModeNumeric;
    if (alphanumericValue(c) >= 0)
        return QrEncoder::ModeAlphanumeric;
    return QrEncoder::ModeByte;
}

// The 15 bits of the format information for a level and mask, BCH-extended and masked.
int formatBits(int level, int mask)
{
    static const int levelBits[4] = {1, 0, 3, 2}; // L 01, M 00, Q 11, H 10
    const int data = (levelBits[level] << 3) | mask;
    int remainder = data;
    for (int i = 0; i < 10; ++i)
        remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
    return ((data << 10) | (remainder & 0x3FF)) ^ 0x5412;
}

bool maskCovers(int mask, int x, int y)
{
    switch (mask) {
    case 0: return (x + y) % 2 == 0;
    case 1: return y % 2 == 0;
    case 2: return x % 3 == 0;
    case 3: return (x + y) % 3 == 0;
    case 4: return (y / 2 + x / 3) % 2 == 0;
    case 5: return (x * y) % 2 + (x * y) % 3 == 0;
    case 6: return ((x * y) % 2 + (x * y) % 3) % 2 == 0;
    default: return ((x + y) % 2 + (x * y) % 3) % 2 == 0;
    }
}

// The modules each mask covers, by rows and by columns of the largest symbol (a smaller one is
// its top left corner), worked out once for the process.
struct MaskLines
{
    std::uint64_t bits[8][2][QrEncoder::maximumModules][QrEncoder::lineWords] = {};

    MaskLines()
    {
        for (int mask = 0; mask < 8; ++mask) {
            for (int x = 0; x < QrEncoder::maximumModules; ++x) {
                for (int y = 0; y < QrEncoder::maximumModules; ++y) {
                    const std::uint64_t covers = maskCovers(mask, x, y) ? 1 : 0;
                    bits[mask][0][y][x >> 6] |= covers << (x & 63);
                    bits[mask][1][x][y >> 6] |= covers << (y & 63);
                }
            }
        }
    }
};

const MaskLines &maskLines()
{
    static const MaskLines lines;
    return lines;
}
} // namespace

bool QrEncoder::encodeData(int level, int version, bool autoExtend, int mask, const char *data, int length)
{
    if (level < 0 || level > 3 || version < 0 || version > versionCount || mask < -1 || mask > 7 || !data)
        return false;
    if (length <= 0)
        length = int(std::strlen(data));
    if (length == 0 || length > maximumInput)
        return false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);

    int found = 0;
    for (int group = groupOf(version == 0 ? 1 : version); group < 3 && found == 0; ++group) {
        // No segment packs a character into fewer than 10/3 bits (three digits in ten): a
        // text too long for the group's largest symbol even so is not looked at character by
        // character.
        const int largest = versions[groupLastVersion[group] - 1].levels[level].dataCodewords();
        if ((10 * length + 2) / 3 > 8 * largest)
            continue;
        classify(bytes, length);
        mergeNumericAlphanumeric(group);
        mergeIntoBytes(group);
        // Nor is data too long for it written out: most texts of thousands of bytes fit no
        // symbol at all.
        if (streamBits(group) > 8 * largest || !writeStream(bytes, group))
            continue;
        const int neededCodewords = (bitCount + 7) / 8;
        for (int v = groupFirstVersion[group]; v <= groupLastVersion[group]; ++v) {
            if (versions[v - 1].levels[level].dataCodewords() >= neededCodewords) {
                found = v;
                break;
            }
        }
    }
    if (found == 0)
        return false;
    if (version == 0 || found > version) {
        if (version != 0 && !autoExtend)
            return false;
        version = found;
    }

    chosenVersion = version;
    size = 4 * version + 17;
    buildCodewords(level);
    // The function patterns depend on the version alone (the format bits are written anew for
    // every mask tried), so a symbol of the same version as the last keeps them.
    if (version != patternsVersion) {
        std::memset(modules, 0, sizeof modules);
        std::memset(packed, 0, sizeof packed);
        placeFunctionPatterns();
        patternsVersion = version;
    } else {
        std::memset(packed[PackedData], 0, sizeof packed[PackedData]);
    }
    placeCodewords();
    if (mask < 0) {
        int bestPenalty = 0;
        mask = 0;
        for (int candidate = 0; candidate < 8; ++candidate) {
            placeFormat(level, candidate);
            const int score = penalty(candidate);
            if (candidate == 0 || score < bestPenalty) {
                bestPenalty = score;
                mask = candidate;
            }
        }
    }
    chosenMask = mask;
    placeFormat(level, mask);
    fillMaskedLines(mask);
    return true;
}

int QrEncoder::segmentCost(int mode, int length, int group) const
{
    const int header = 4 + countBits[mode][group];
    switch (mode) {
    case ModeNumeric: {
        static const int rest[3] = {0, 4, 7};
        return header + 10 * (length / 3) + rest[length % 3];
    }
    case ModeAlphanumeric:
        return header + 11 * (length / 2) + 6 * (length % 2);
    default:
        return header + 8 * length;
    }
}

int QrEncoder::segmentCostAt(int index, int group) const
{
    const Segment &segment = segmentAt(index);
    return segmentCost(segment.mode, segment.length, group);
}

void QrEncoder::classify(const unsigned char *data, int length)
{
    segmentCount = 0;
    for (int i = 0; i < length; ++i) {
        const int mode = modeOf(data[i]);
        if (segmentCount > 0 && segments[segmentCount - 1].mode == mode) {
            ++segments[segmentCount - 1].length;
        } else {
            segments[segmentCount] = {std::uint8_t(mode), 1};
            ++segmentCount;
        }
    }
}

QrEncoder::Segment &QrEncoder::segmentAt(int index)
{
    return index < walkDone ? segments[index] : segments[walkNext + index - walkDone];
}

const QrEncoder::Segment &QrEncoder::segmentAt(int index) const
{
    return index < walkDone ? segments[index] : segments[walkNext + index - walkDone];
}

// Moves the gap of the segments to just before the one at index, a segment at a time. The merges
// join neighbours of the segment a pass looks at, and a pass moves forward, so the gap travels
// the segments about once a pass: joining by moving every later segment made a text of
// thousands of short runs cost millions of segment moves.
void QrEncoder::walkTo(int index)
{
    while (walkDone > index)
        segments[--walkNext] = segments[--walkDone];
    while (walkDone < index)
        segments[walkDone++] = segments[walkNext++];
}

// Closes the gap after a merge pass: the segments lie at the start of segments again.
void QrEncoder::finishWalk()
{
    walkTo(segmentCount);
    walkDone = 0;
    walkNext = 0;
}

// Joins count segments from index on into the segment at index, which keeps its mode.
void QrEncoder::mergeSegments(int index, int count)
{
    walkTo(index);
    Segment joined = segments[walkNext];
    for (int i = 1; i < count; ++i)
        joined.length += segments[walkNext + i].length;
    walkNext += count - 1;
    segments[walkNext] = joined;
    segmentCount -= count - 1;
}

// A numeric run next to an alphanumeric one is often cheaper as one alphanumeric segment, or
// as part of a neighbouring 8-bit segment.
void QrEncoder::mergeNumericAlphanumeric(int group)
{
    int i = 0;
    while (i < segmentCount - 1) {
        Segment &first = segmentAt(i);
        Segment &second = segmentAt(i + 1);
        const bool mixed = (first.mode == ModeNumeric && second.mode == ModeAlphanumeric)
                           || (first.mode == ModeAlphanumeric && second.mode == ModeNumeric);
        const int joined = segmentCost(ModeAlphanumeric, first.length + second.length, group);
        if (!mixed || segmentCostAt(i, group) + segmentCostAt(i + 1, group) <= joined) {
            ++i;
            continue;
        }
        bool front = false;
        int frontCost = 0;
        if (i > 0 && segmentAt(i - 1).mode == ModeByte) {
            frontCost = segmentCost(ModeByte, segmentAt(i - 1).length + first.length, group) + segmentCostAt(i + 1, group);
            front = frontCost <= joined + segmentCostAt(i - 1, group);
        }
        bool behind = false;
        int behindCost = 0;
        if (i + 2 < segmentCount && segmentAt(i + 2).mode == ModeByte) {
            behindCost = segmentCostAt(i, group) + segmentCost(ModeByte, second.length + segmentAt(i + 2).length, group);
            behind = behindCost <= joined + segmentCostAt(i + 2, group);
        }
        if (front && behind) {
            front = frontCost < behindCost;
            behind = !front;
        }
        if (front) {
            mergeSegments(i - 1, 2);
        } else if (behind) {
            second.mode = ModeByte;
            mergeSegments(i + 1, 2);
        } else {
            first.mode = ModeAlphanumeric;
            const bool takeNext = i + 2 < segmentCount && segmentAt(i + 2).mode == ModeAlphanumeric;
            mergeSegments(i, takeNext ? 3 : 2);
            if (i > 0 && segmentAt(i - 1).mode == ModeAlphanumeric)
                mergeSegments(i - 1, 2);
        }
    }
    finishWalk();
}

// Two short neighbours cost less as one 8-bit segment when their headers outweigh the denser
// packing; a neighbouring 8-bit segment then saves its header too.
void QrEncoder::mergeIntoBytes(int group)
{
    const int byteHeader = 4 + countBits[ModeByte][group];
    int i = 0;
    while (i < segmentCount - 1) {
        const int separate = segmentCostAt(i, group) + segmentCostAt(i + 1, group);
        int joined = segmentCost(ModeByte, segmentAt(i).length + segmentAt(i + 1).length, group);
        const bool byteBefore = i > 0 && segmentAt(i - 1).mode == ModeByte;
        const bool byteAfter = i + 2 < segmentCount && segmentAt(i + 2).mode == ModeByte;
        if (byteBefore)
            joined -= byteHeader;
        if (byteAfter)
            joined -= byteHeader;
        if (separate <= joined) {
            ++i;
            continue;
        }
        const int start = byteBefore ? i - 1 : i;
        segmentAt(start).mode = ModeByte;
        mergeSegments(start, (byteBefore ? 1 : 0) + 2 + (byteAfter ? 1 : 0));
        i = start > 0 ? start - 1 : start;
    }
    finishWalk();
}

// The length of the data stream of the segments in bits, as writeStream writes it.
int QrEncoder::streamBits(int group) const
{
    int bits = 0;
    for (int s = 0; s < segmentCount; ++s)
        bits += segmentCostAt(s, group);
    return bits;
}

void QrEncoder::appendBits(std::uint32_t value, int bits)
{
    if (bitCount < 0)
        return;
    if (bitCount + bits > maximumDataBits) {
        bitCount = -1;
        return;
    }
    // As many bits at a time as the current codeword has room for, most significant first.
    while (bits > 0) {
        const int room = 8 - (bitCount & 7);
        const int taken = room < bits ? room : bits;
        bits -= taken;
        const std::uint32_t part = (value >> bits) & ((1u << taken) - 1);
        dataCodewords[bitCount >> 3] |= std::uint8_t(part << (room - taken));
        bitCount += taken;
    }
}

// Writes the segments as the data stream of the version group; false when it overflows the
// largest symbol or a segment is too long for its character count.
bool QrEncoder::writeStream(const unsigned char *data, int group)
{
    static const int modeIndicator[3] = {1, 2, 4};
    std::memset(dataCodewords, 0, sizeof dataCodewords);
    bitCount = 0;
    int position = 0;
    for (int s = 0; s < segmentCount && bitCount >= 0; ++s) {
        const int mode = segments[s].mode;
        const int length = segments[s].length;
        const int widthBits = countBits[mode][group];
        if (length >= (1 << widthBits))
            return false;
        appendBits(std::uint32_t(modeIndicator[mode]), 4);
        appendBits(std::uint32_t(length), widthBits);
        const unsigned char *chunk = data + position;
        if (mode == ModeNumeric) {
            int i = 0;
            for (; i + 3 <= length; i += 3)
                appendBits(std::uint32_t((chunk[i] - '0') * 100 + (chunk[i + 1] - '0') * 10 + chunk[i + 2] - '0'), 10);
            if (length - i == 2)
                appendBits(std::uint32_t((chunk[i] - '0') * 10 + chunk[i + 1] - '0'), 7);
            else if (length - i == 1)
                appendBits(std::uint32_t(chunk[i] - '0'), 4);
        } else if (mode == ModeAlphanumeric) {
            int i = 0;
            for (; i + 2 <= length; i += 2)
                appendBits(std::uint32_t(alphanumericValue(chunk[i]) * 45 + alphanumericValue(chunk[i + 1])), 11);
            if (i < length)
                appendBits(std::uint32_t(alphanumericValue(chunk[i])), 6);
        } else {
            for (int i = 0; i < length; ++i)
                appendBits(chunk[i], 8);
        }
        position += length;
    }
    return bitCount >= 0;
}

// Terminator, pad codewords, error correction per block and the interleaved codeword sequence.
void QrEncoder::buildCodewords(int level)
{
    const VersionInfo &info = versions[chosenVersion - 1];
    const BlockLayout &layout = info.levels[level];
    const int dataCount = layout.dataCodewords();
    const int room = dataCount * 8 - bitCount;
    bitCount += room > 4 ? 4 : room;
    bitCount = (bitCount + 7) / 8 * 8;
    for (int i = bitCount / 8, pad = 0; i < dataCount; ++i, ++pad)
        dataCodewords[i] = (pad % 2 == 0) ? 236 : 17;

    totalCodewords = info.totalCodewords;
    const int blocks = layout.blockCount();
    const int longest = layout.blocks2 ? layout.data2 : layout.data1;
    int out = 0;
    for (int k = 0; k < longest; ++k) {
        int start = 0;
        for (int b = 0; b < blocks; ++b) {
            const int blockLength = b < layout.blocks1 ? layout.data1 : layout.data2;
            if (k < blockLength)
                allCodewords[out++] = dataCodewords[start + k];
            start += blockLength;
        }
    }
    std::uint8_t ec[mostEcCodewords];
    int start = 0;
    for (int b = 0; b < blocks; ++b) {
        const int blockLength = b < layout.blocks1 ? layout.data1 : layout.data2;
        reedSolomon(dataCodewords + start, blockLength, layout.ecPerBlock, ec);
        for (int k = 0; k < layout.ecPerBlock; ++k)
            allCodewords[dataCount + k * blocks + b] = ec[k];
        start += blockLength;
    }
}

void QrEncoder::setFunction(int x, int y, bool dark)
{
    modules[x][y] = FunctionModule;
    setPacked(PackedFunction, x, y, true);
    setPacked(PackedDarkFunction, x, y, dark);
}

void QrEncoder::setPacked(int kind, int x, int y, bool on)
{
    const std::uint64_t rowBit = std::uint64_t(1) << (x & 63);
    const std::uint64_t columnBit = std::uint64_t(1) << (y & 63);
    std::uint64_t &inRow = packed[kind][0][y][x >> 6];
    std::uint64_t &inColumn = packed[kind][1][x][y >> 6];
    inRow = on ? inRow | rowBit : inRow & ~rowBit;
    inColumn = on ? inColumn | columnBit : inColumn & ~columnBit;
}

// The 7 x 7 finder pattern with its light separator, clipped at the symbol's edges.
void QrEncoder::placeFinder(int centreX, int centreY)
{
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = centreX + dx;
            const int y = centreY + dy;
            if (x < 0 || y < 0 || x >= size || y >= size)
                continue;
            const int ring = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
            setFunction(x, y, ring != 2 && ring != 4);
        }
    }
}

void QrEncoder::placeAlignment(int centreX, int centreY)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int ring = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
            setFunction(centreX + dx, centreY + dy, ring != 1);
        }
    }
}

void QrEncoder::placeFunctionPatterns()
{
    placeFinder(3, 3);
    placeFinder(size - 4, 3);
    placeFinder(3, size - 4);
    // Reserve the format areas; their bits are written once the mask is known.
    placeFormat(0, 0);
    placeVersion();
    const int *centres = versions[chosenVersion - 1].alignment;
    for (int i = 0; i < 7 && centres[i]; ++i) {
        for (int j = 0; j < 7 && centres[j]; ++j) {
            if (!(modules[centres[i]][centres[j]] & FunctionModule))
                placeAlignment(centres[i], centres[j]);
        }
    }
    for (int i = 8; i < size - 8; ++i) {
        if (!(modules[i][6] & FunctionModule))
            setFunction(i, 6, i % 2 == 0);
        if (!(modules[6][i] & FunctionModule))
            setFunction(6, i, i % 2 == 0);
    }
}

void QrEncoder::placeFormat(int level, int mask)
{
    const int bits = formatBits(level, mask);
    auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
    for (int i = 0; i <= 5; ++i)
        setFunction(8, i, bit(i));
    setFunction(8, 7, bit(6));
    setFunction(8, 8, bit(7));
    setFunction(7, 8, bit(8));
    for (int i = 9; i < 15; ++i)
        setFunction(14 - i, 8, bit(i));
    for (int i = 0; i < 8; ++i)
        setFunction(size - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i)
        setFunction(8, size - 15 + i, bit(i));
    setFunction(8, size - 8, true);
}

void QrEncoder::placeVersion()
{
    if (chosenVersion < 7)
        return;
    int remainder = chosenVersion;
    for (int i = 0; i < 12; ++i)
        remainder = (remainder << 1) ^ ((remainder >> 11) * 0x1F25);
    const int bits = (chosenVersion << 12) | (remainder & 0xFFF);
    for (int i = 0; i < 18; ++i) {
        const bool dark = ((bits >> i) & 1) != 0;
        const int along = size - 11 + i % 3;
        const int across = i / 3;
        setFunction(along, across, dark);
        setFunction(across, along, dark);
    }
}

namespace {
// The data bits of one column, 192 positions filled a module at a time from one end.
struct ColumnBits
{
    std::uint64_t low = 0;
    std::uint64_t middle = 0;
    std::uint64_t high = 0;

    // Moves every bit up by one and puts the new one at position 0.
    void pushLow(std::uint64_t bit)
    {
        high = (high << 1) | (middle >> 63);
        middle = (middle << 1) | (low >> 63);
        low = (low << 1) | bit;
    }

    // Moves every bit down by one and puts the new one at position 191.
    void pushHigh(std::uint64_t bit)
    {
        low = (low >> 1) | (middle << 63);
        middle = (middle >> 1) | (high << 63);
        high = (high >> 1) | (bit << 63);
    }

    // Moves every bit down by count (0 <= count < 192).
    void shiftDown(int count)
    {
        for (; count >= 64; count -= 64) {
            low = middle;
            middle = high;
            high = 0;
        }
        if (count > 0) {
            low = (low >> count) | (middle << (64 - count));
            middle = (middle >> count) | (high << (64 - count));
            high >>= count;
        }
    }

    // Moves every bit up by count (0 <= count < 192).
    void shiftUp(int count)
    {
        for (; count >= 64; count -= 64) {
            high = middle;
            middle = low;
            low = 0;
        }
        if (count > 0) {
            high = (high << count) | (middle >> (64 - count));
            middle = (middle << count) | (low >> (64 - count));
            low <<= count;
        }
    }

    // Takes out bit 191, moving the others up by one.
    std::uint64_t takeHigh()
    {
        const std::uint64_t bit = high >> 63;
        high = (high << 1) | (middle >> 63);
        middle = (middle << 1) | (low >> 63);
        low <<= 1;
        return bit;
    }

    // Takes out bit 0, moving the others down by one.
    std::uint64_t takeLow()
    {
        const std::uint64_t bit = low & 1;
        low = (low >> 1) | (middle << 63);
        middle = (middle >> 1) | (high << 63);
        high >>= 1;
        return bit;
    }

    void loadFrom(const std::uint64_t (&line)[QrEncoder::lineWords])
    {
        low = line[0];
        middle = line[1];
        high = line[2];
    }

    void storeIn(std::uint64_t (&line)[QrEncoder::lineWords]) const
    {
        line[0] = low;
        line[1] = middle;
        line[2] = high;
    }
};

// Transposes a 64 x 64 bit matrix, bit j of word i to bit i of word j, by swapping ever smaller
// off-diagonal blocks.
void transposeBitBlock(std::uint64_t (&block)[64])
{
    static const std::uint64_t keep[6] = {0x00000000FFFFFFFFull, 0x0000FFFF0000FFFFull, 0x00FF00FF00FF00FFull,
                                          0x0F0F0F0F0F0F0F0Full, 0x3333333333333333ull, 0x5555555555555555ull};
    for (int round = 0, half = 32; round < 6; ++round, half >>= 1) {
        for (int k = 0; k < 64; k = ((k | half) + 1) & ~half) {
            const std::uint64_t swapped = ((block[k] >> half) ^ block[k | half]) & keep[round];
            block[k | half] ^= swapped;
            block[k] ^= swapped << half;
        }
    }
}

// The codeword bits in order, most significant first, from a store of 64 that is refilled a
// byte at a time; past the last byte they read as 0, which leaves the remainder modules light.
class CodewordBits
{
public:
    CodewordBits(const std::uint8_t *bytes, int count) : bytes(bytes), count(count) {}

    // Fills the store to at least 57 bits.
    void refill()
    {
        while (available <= 56) {
            const std::uint64_t byte = nextByte < count ? bytes[nextByte] : 0;
            ++nextByte;
            store |= byte << (56 - available);
            available += 8;
        }
    }

    // The next bit for a data module (take 1); a function module (take 0) takes 0 and leaves
    // the bit where it is.
    std::uint64_t next(std::uint64_t take)
    {
        const std::uint64_t bit = (store >> 63) & take;
        store <<= take;
        available -= int(take);
        return bit;
    }

private:
    const std::uint8_t *bytes;
    int count;
    int nextByte = 0;
    std::uint64_t store = 0;
    int available = 0;
};
} // namespace

// The codeword bits, most significant first, in the two-module-wide zig-zag from the bottom
// right, up and down in turn, around the function modules and the vertical timing pattern. The
// bits are gathered a column at a time and the rows made from the columns afterwards, and the
// function modules are read from their packed columns the same way: a module costs shifts of a
// few words, with no indexed access, which in the sanitized and fuzzed builds is a checked and
// traced comparison each.
void QrEncoder::placeCodewords()
{
    CodewordBits codewords(allCodewords, totalCodewords);
    // A pair of modules takes at most two bits: a store filled to 57 serves 28 rows.
    constexpr int rowsPerRefill = 28;
    const auto &functionByColumn = packed[PackedFunction][1];
    auto &dataByColumn = packed[PackedData][1];
    for (int right = size - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;
        ColumnBits rightFunction;
        ColumnBits leftFunction;
        rightFunction.loadFrom(functionByColumn[right]);
        leftFunction.loadFrom(functionByColumn[right - 1]);
        ColumnBits rightBits;
        ColumnBits leftBits;
        const bool upward = ((right + 1) & 2) == 0;
        if (upward) {
            // The bottom row first: row size - 1 is moved to the top bit.
            rightFunction.shiftUp(3 * 64 - size);
            leftFunction.shiftUp(3 * 64 - size);
        }
        for (int row = 0; row < size; row += rowsPerRefill) {
            codewords.refill();
            const int rows = size - row < rowsPerRefill ? size - row : rowsPerRefill;
            if (upward) {
                for (int k = 0; k < rows; ++k) {
                    rightBits.pushLow(codewords.next(1 - rightFunction.takeHigh()));
                    leftBits.pushLow(codewords.next(1 - leftFunction.takeHigh()));
                }
            } else {
                for (int k = 0; k < rows; ++k) {
                    rightBits.pushHigh(codewords.next(1 - rightFunction.takeLow()));
                    leftBits.pushHigh(codewords.next(1 - leftFunction.takeLow()));
                }
            }
        }
        if (!upward) {
            rightBits.shiftDown(3 * 64 - size);
            leftBits.shiftDown(3 * 64 - size);
        }
        rightBits.storeIn(dataByColumn[right]);
        leftBits.storeIn(dataByColumn[right - 1]);
    }
    // The rows: each 64 x 64 block of the columns turned over.
    auto &dataByRow = packed[PackedData][0];
    const int blocks = (size + 63) / 64;
    for (int blockX = 0; blockX < blocks; ++blockX) {
        for (int blockY = 0; blockY < blocks; ++blockY) {
            std::uint64_t block[64] = {};
            for (int i = 0; i < 64 && 64 * blockX + i < size; ++i)
                block[i] = dataByColumn[64 * blockX + i][blockY];
            transposeBitBlock(block);
            for (int j = 0; j < 64 && 64 * blockY + j < size; ++j)
                dataByRow[64 * blockY + j][blockX] = block[j];
        }
    }
}

namespace {
// One row or column of the symbol as bits, module i at bit i of word 1 + i / 64, between two words
// that stay 0: a neighbouring word is always there to shift bits in from, and the outside of the
// symbol, like the bits past its edge, reads as light, which is how the scoring treats it.
using PaddedLine = std::uint64_t[QrEncoder::paddedLineWords];

// The scoring below takes a line's three words one by one, written out: an index or a shift by a
// variable is a check in the sanitized builds, and these run for every word of every mask.
static_assert(QrEncoder::lineWords == 3, "a line of the largest symbol is three words");

// Bit i of the result is bit i + shift of the modules from here on; next is the word after here.
template <int shift>
std::uint64_t bitsAhead(std::uint64_t here, std::uint64_t next)
{
    return (here >> shift) | (next << (64 - shift));
}

// Bit i of the result is bit i - shift of the modules from here back; previous is the word before.
template <int shift>
std::uint64_t bitsBehind(std::uint64_t here, std::uint64_t previous)
{
    return (here << shift) | (previous >> (64 - shift));
}

// The bits of positions 0 .. count - 1 within the given word (0 the first of the line).
std::uint64_t firstBits(int word, int count)
{
    const int inWord = count - 64 * word;
    if (inWord <= 0)
        return 0;
    return inWord >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << inWord) - 1;
}

int bitsSet(std::uint64_t word)
{
    return __builtin_popcountll(word);
}

// Where in a line of the symbol a window of the scoring may start, by words.
struct ScoringLimits
{
    std::uint64_t runStarts[QrEncoder::lineWords];   // five modules
    std::uint64_t blockStarts[QrEncoder::lineWords]; // two modules
};

// The starts of windows of five equal modules within one word.
std::uint64_t runWindows(std::uint64_t here, std::uint64_t next, std::uint64_t starts)
{
    return starts & ~(here ^ bitsAhead<1>(here, next)) & ~(here ^ bitsAhead<2>(here, next))
           & ~(here ^ bitsAhead<3>(here, next)) & ~(here ^ bitsAhead<4>(here, next));
}

// Runs of five or more equal modules: 3 for the first five and 1 for each further module. A run of
// length n holds n - 4 windows of five equal modules and has one window where it starts, so its
// n - 2 points are the windows plus twice the starts.
int runPenalty(const PaddedLine &line, const ScoringLimits &limits)
{
    const std::uint64_t first = runWindows(line[1], line[2], limits.runStarts[0]);
    const std::uint64_t second = runWindows(line[2], line[3], limits.runStarts[1]);
    const std::uint64_t third = runWindows(line[3], line[4], limits.runStarts[2]);
    const int windows = bitsSet(first) + bitsSet(second) + bitsSet(third);
    const int starts = bitsSet(first & ~bitsBehind<1>(first, 0)) + bitsSet(second & ~bitsBehind<1>(second, first))
                       + bitsSet(third & ~bitsBehind<1>(third, second));
    return windows + 2 * starts;
}

// The finder-like patterns that begin within one word.
int findersIn(std::uint64_t previous, std::uint64_t here, std::uint64_t next)
{
    const std::uint64_t pattern = here & ~bitsAhead<1>(here, next) & bitsAhead<2>(here, next) & bitsAhead<3>(here, next)
                                  & bitsAhead<4>(here, next) & ~bitsAhead<5>(here, next) & bitsAhead<6>(here, next)
                                  & ~bitsBehind<1>(here, previous) & ~bitsAhead<7>(here, next);
    const std::uint64_t lightBefore = ~(bitsBehind<2>(here, previous) | bitsBehind<3>(here, previous) | bitsBehind<4>(here, previous));
    const std::uint64_t lightAfter = ~(bitsAhead<8>(here, next) | bitsAhead<9>(here, next) | bitsAhead<10>(here, next));
    return bitsSet(pattern & (lightBefore | lightAfter));
}

// Finder-like patterns dark-light-dark-dark-dark-light-dark, light on both ends and with four
// light modules on at least one side (the outside counts as light): 40 points each.
int finderPenalty(const PaddedLine &line)
{
    return 40 * (findersIn(line[0], line[1], line[2]) + findersIn(line[1], line[2], line[3]) + findersIn(line[2], line[3], line[4]));
}

// The 2 x 2 blocks of one colour whose top left module lies within one word of the upper row.
int blocksIn(std::uint64_t upper, std::uint64_t upperNext, std::uint64_t lower, std::uint64_t lowerNext, std::uint64_t starts)
{
    const std::uint64_t sameAcross = ~(upper ^ bitsAhead<1>(upper, upperNext)) & ~(lower ^ bitsAhead<1>(lower, lowerNext));
    return bitsSet(sameAcross & ~(upper ^ lower) & starts);
}

// 2 x 2 blocks of one colour in two neighbouring rows: 3 points each.
int blockPenalty(const PaddedLine &upper, const PaddedLine &lower, const ScoringLimits &limits)
{
    return 3 * (blocksIn(upper[1], upper[2], lower[1], lower[2], limits.blockStarts[0])
                + blocksIn(upper[2], upper[3], lower[2], lower[3], limits.blockStarts[1])
                + blocksIn(upper[3], upper[4], lower[3], lower[4], limits.blockStarts[2]));
}
} // namespace

// The matrix under the mask as bits, row by row and column by column, so that both directions
// are scanned the same way, a word of modules at a time: a function module keeps its colour, a
// data module is its bit flipped where the mask covers it.
void QrEncoder::fillMaskedLines(int mask)
{
    const MaskLines &covered = maskLines();
    const std::uint64_t inSymbol[lineWords] = {firstBits(0, size), firstBits(1, size), firstBits(2, size)};
    const auto masked = [](std::uint64_t function, std::uint64_t darkFunction, std::uint64_t data) {
        return (function & darkFunction) | (~function & data);
    };
    for (int direction = 0; direction < 2; ++direction) {
        for (int l = 0; l < size; ++l) {
            const std::uint64_t(&function)[lineWords] = packed[PackedFunction][direction][l];
            const std::uint64_t(&darkFunction)[lineWords] = packed[PackedDarkFunction][direction][l];
            const std::uint64_t(&data)[lineWords] = packed[PackedData][direction][l];
            const std::uint64_t(&covers)[lineWords] = covered.bits[mask][direction][l];
            PaddedLine &line = maskedLines[direction][l];
            line[1] = masked(function[0], darkFunction[0], data[0] ^ covers[0]) & inSymbol[0];
            line[2] = masked(function[1], darkFunction[1], data[1] ^ covers[1]) & inSymbol[1];
            line[3] = masked(function[2], darkFunction[2], data[2] ^ covers[2]) & inSymbol[2];
        }
    }
}

int QrEncoder::penalty(int mask)
{
    fillMaskedLines(mask);
    const ScoringLimits limits = {{firstBits(0, size - 4), firstBits(1, size - 4), firstBits(2, size - 4)},
                                  {firstBits(0, size - 1), firstBits(1, size - 1), firstBits(2, size - 1)}};
    const auto &byRow = maskedLines[0];
    const auto &byColumn = maskedLines[1];
    int score = 0;
    int darkCount = 0;
    for (int l = 0; l < size; ++l) {
        score += runPenalty(byRow[l], limits) + runPenalty(byColumn[l], limits);
        score += finderPenalty(byRow[l]) + finderPenalty(byColumn[l]);
        if (l + 1 < size)
            score += blockPenalty(byRow[l], byRow[l + 1], limits);
        darkCount += bitsSet(byRow[l][1]) + bitsSet(byRow[l][2]) + bitsSet(byRow[l][3]);
    }
    const int light = size * size - darkCount;
    const int percent = 100 * light / (size * size);
    score += 10 * (std::abs(50 - percent) / 5);
    return score;
}
