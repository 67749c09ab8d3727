// Bar-code item texts of any length and any bytes through every encoder. The first three bytes
// choose the QR Code's level, version, version extension and mask; the rest is the text. A text
// either gives no symbol or a symbol the renderers can draw whole: a QR matrix of the version it
// reports, linear strings made only of characters their pattern tables hold.
#include "BarcodePatterns.h"
#include "FuzzHome.h"
#include "LinearBarcodeEncoders.h"
#include "QrEncoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {
// The checks of this target carry no coverage hooks: they walk strings as long as the text, a
// comparison traced at every character cost more than the encoders, and what guides the fuzzer
// is the encoders' own code, which keeps its hooks.
#define KELMARITH_CHECK_WITHOUT_HOOKS __attribute__((no_sanitize("coverage")))

// Every character of the encoded string has a pattern; each different character is looked up once.
KELMARITH_CHECK_WITHOUT_HOOKS
void requireDrawable(bool encodedOk, const std::string &encoded, const BarPattern *(*patternOf)(unsigned char))
{
    if (!encodedOk)
        return;
    const unsigned char *characters = reinterpret_cast<const unsigned char *>(encoded.data());
    const std::size_t length = encoded.size();
    bool present[256] = {};
    for (std::size_t i = 0; i < length; ++i)
        present[characters[i]] = true;
    for (int key = 0; key < 256; ++key) {
        if (present[key] && !patternOf(static_cast<unsigned char>(key)))
            std::abort();
    }
}

// Every module is 1 (bar) or 0 (space).
KELMARITH_CHECK_WITHOUT_HOOKS
void requireModules(bool encodedOk, const std::string &encoded)
{
    if (!encodedOk)
        return;
    unsigned char allBits = 0;
    for (std::size_t i = 0; i < encoded.size(); ++i)
        allBits |= static_cast<unsigned char>(encoded[i]);
    if ((allBits & ~1u) != 0)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int level = data[0] % 4;
    const int version = data[1] % 41;
    const bool autoExtend = (data[2] & 1) != 0;
    const int mask = (data[2] >> 1) % 9 - 1;
    // Kept between inputs, so that the texts of several KB cost no allocation each.
    static std::string text;
    static std::string encoded;
    text.assign(reinterpret_cast<const char *>(data + 3), size - 3);

    static auto qr = std::make_unique<QrEncoder>();
    if (qr->encodeData(level, version, autoExtend, mask, text.data(), int(text.size()))) {
        if (qr->version() < 1 || qr->version() > 40 || (version != 0 && qr->version() < version)
            || (version != 0 && !autoExtend && qr->version() != version) || qr->moduleCount() != 4 * qr->version() + 17
            || (mask >= 0 && qr->mask() != mask) || !qr->isDark(8, qr->moduleCount() - 8))
            std::abort();
    }

    requireDrawable(encodeCodabar(text, encoded), encoded, codabarPattern);
    requireDrawable(encodeCode128(text, encoded), encoded, code128Pattern);
    requireDrawable(encodeCode39(text, encoded), encoded, code39Pattern);
    requireDrawable(encodeCode93(text, encoded), encoded, code93Pattern);
    requireDrawable(encodeEan13(text, encoded), encoded, eanUpcPattern);
    requireDrawable(encodeEan8(text, encoded), encoded, eanUpcPattern);
    requireDrawable(encodeUpcA(text, encoded), encoded, eanUpcPattern);
    requireDrawable(encodeMsi(text, encoded), encoded, msiPattern);
    requireDrawable(encodePostnet(text, encoded), encoded, postnetPattern);
    requireModules(encodeInterleaved2of5(text, encoded), encoded);
    return 0;
}
