#pragma once

#include <cstdint>

// Turns a byte string into the module matrix of a QR Code symbol (model 2, versions 1 to 40,
// error-correction levels L, M, Q and H). The input is split into numeric, alphanumeric and 8-bit
// segments; bytes of 0x80 and above are always 8-bit data, so UTF-8 text comes back as it went in.
// All buffers are fixed arrays sized for the largest symbol, so encoding allocates nothing; the
// object is large (about 130 KB) and belongs on the heap. One object serves one symbol at a time;
// no state is shared between objects, so separate objects may encode on separate threads.
class QrEncoder
{
public:
    enum Level { LevelL = 0, LevelM = 1, LevelQ = 2, LevelH = 3 };
    enum Mode : std::uint8_t { ModeNumeric = 0, ModeAlphanumeric = 1, ModeByte = 2 };

    static constexpr int maximumModules = 177;
    // The most input bytes any symbol holds (digits in version 40-L); longer input never fits.
    static constexpr int maximumInput = 7089;
    // 64-bit words of one row or column of the largest symbol, as the mask scoring packs them, and
    // with a word of light modules on either side.
    static constexpr int lineWords = (maximumModules + 63) / 64;
    static constexpr int paddedLineWords = lineWords + 2;

    // Encodes length bytes of data (length 0 or less: up to the first zero byte). level 0..3;
    // version 0 takes the smallest that fits, 1..40 asks for that one, and autoExtend lets a
    // larger one be taken when the data need it; mask -1 picks the mask of lowest penalty, 0..7
    // forces one. Returns false, leaving the matrix unset, for empty data, for data that fit no
    // version, for a too small version without autoExtend, and for arguments out of range.
    bool encodeData(int level, int version, bool autoExtend, int mask, const char *data, int length);

    int version() const { return chosenVersion; }
    int mask() const { return chosenMask; }
    int moduleCount() const { return size; }
    // After a successful encoding: true for a dark module at column x, row y.
    bool isDark(int x, int y) const { return ((maskedLines[0][y][1 + (x >> 6)] >> (x & 63)) & 1) != 0; }

private:
    // A module of a function pattern (finder, alignment, timing, format, version) in modules;
    // the others carry data. Colours are kept in packed.
    enum ModuleFlag : std::uint8_t { FunctionModule = 1 };

    struct Segment
    {
        std::uint8_t mode;
        int length;
    };

    int segmentCost(int mode, int length, int group) const;
    int segmentCostAt(int index, int group) const;
    void classify(const unsigned char *data, int length);
    Segment &segmentAt(int index);
    const Segment &segmentAt(int index) const;
    void walkTo(int index);
    void finishWalk();
    void mergeSegments(int index, int count);
    void mergeNumericAlphanumeric(int group);
    void mergeIntoBytes(int group);
    int streamBits(int group) const;
    bool writeStream(const unsigned char *data, int group);
    void appendBits(std::uint32_t value, int bits);
    void buildCodewords(int level);
    void placeFunctionPatterns();
    void setFunction(int x, int y, bool dark);
    void setPacked(int kind, int x, int y, bool on);
    void placeFinder(int centreX, int centreY);
    void placeAlignment(int centreX, int centreY);
    void placeFormat(int level, int mask);
    void placeVersion();
    void placeCodewords();
    void fillMaskedLines(int mask);
    int penalty(int mask);

    int chosenVersion = 0;
    int patternsVersion = 0; // the version whose function patterns modules and packed hold
    int chosenMask = 0;
    int size = 0;
    std::uint8_t modules[maximumModules][maximumModules] = {};
    int bitCount = 0; // bits written to the data stream; -1 after an overflow
    std::uint8_t dataCodewords[2956] = {};
    int segmentCount = 0;
    Segment segments[maximumInput] = {};
    // While the merges walk the segments, segments is a gap buffer: the first walkDone of them
    // at its start, the others from walkNext on. Outside the merges both are 0.
    int walkDone = 0;
    int walkNext = 0;
    int totalCodewords = 0;
    std::uint8_t allCodewords[3706] = {};
    // The function, dark-function and data flags of the modules as bits by rows and by columns,
    // set as the modules are placed, and the matrix under one mask in the same form with a light
    // word on either side: the masks' while one is chosen, then the symbol's own.
    enum PackedKind { PackedFunction, PackedDarkFunction, PackedData, packedKinds };
    std::uint64_t packed[packedKinds][2][maximumModules][lineWords] = {};
    std::uint64_t maskedLines[2][maximumModules][paddedLineWords] = {};
};
