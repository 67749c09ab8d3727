// The update server's reply to the version check on any bytes, as the check reads it: the offer
// in it and the version text the announcement shows.
#include "DownloadProgram.h"
#include "FuzzHome.h"
#include "GlobalOptions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The check reads no more than this of a reply.
    const QByteArray reply(reinterpret_cast<const char *>(data), int(qMin<size_t>(size, DownloadProgram::checkReplyLimit)));
    const DownloadProgram::Offer offer = DownloadProgram::offerIn(reply);
    GlobalOptions::versionText(offer.version);
    return 0;
}
