#include "ReportFile.h"

#include "CREPageItem.h"
#include "LayoutPictureBudget.h"
#include "MarkedSaveFile.h"
#include "ReportChartData.h"
#include "ReportDocument.h"
#include "ReportItemType.h"
#include "ReportPage.h"
#include "ReportStreamValues.h"
#include "StoredText.h"
#include "StreamVersion.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstring>

using namespace ReportStreamValues;

namespace {
const char magic[] = "KelmarithReportFile->";
// Files of the older program line carry this magic and the same layout.
const char olderMagic[] = "OndramelquistoReportFile->";
// Reports have a few dozen pages; far more is damage.
constexpr qint32 pageLimit = 10000;
constexpr qint32 pageListLimit = 1000;

// The stream conventions of every layout, whatever the caller's stream had.
void setLayoutConventions(QDataStream &stream)
{
    stream.setVersion(recordStreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

bool readMagic(QDataStream &stream)
{
    qint32 storedLength = 0; // not trusted: the magic decides
    char first = 0;
    stream >> storedLength;
    if (stream.readRawData(&first, 1) != 1)
        return false;
    const char *expected = first == olderMagic[0] ? olderMagic : magic;
    const int length = int(std::strlen(expected));
    // The stored characters after the first, then the NUL.
    QByteArray rest(length, '\0');
    if (stream.readRawData(rest.data(), length) != length)
        return false;
    return stream.status() == QDataStream::Ok && first == expected[0]
        && std::memcmp(rest.constData(), expected + 1, size_t(length)) == 0;
}

// Every page-reference item on the pages of the page lists.
template<typename Visit>
void forEachPageReference(const ReportDocument &document, Visit visit)
{
    for (const QVector<ReportPage *> &list : document.pageLists) {
        for (const ReportPage *page : list) {
            for (CREPageItem *frame : page->items) {
                if (frame->content && frame->content->type == ItemPageRef)
                    visit(frame->content);
            }
        }
    }
}

// The pictures a page stores, each bounded on its own and taken from the current picture budget;
// false when one does not fit.
bool takePictures(const ReportPage *page)
{
    const auto take = [](const QImage &image) {
        return LayoutPictureBudget::sidesFit(image.width(), image.height())
            && LayoutPictureBudget::take(image.width(), image.height());
    };
    bool fits = take(page->backgroundImage);
    for (const CREPageItem *frame : page->items) {
        fits = fits && take(frame->image);
        if (frame->content)
            fits = fits && take(frame->content->image);
    }
    return fits;
}

// Reads everything after the magic into a document of its own; false at the first damage.
bool readDocument(QDataStream &stream, ReportDocument &loaded)
{
    qint32 version = 0;
    stream >> version;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (version > ReportFile::currentVersion)
        return false;

    qint32 ignored = 0;
    QImage thumbnail;
    StoredText::read(stream, loaded.reportName) >> ignored;
    if (stream.status() != QDataStream::Ok || !readImage(stream, thumbnail))
        return false;
    qint32 grid = 0;
    qint32 snap = 0;
    qint32 boundaries = 0;
    stream >> grid >> snap >> boundaries;
    loaded.gridFlag = grid;
    loaded.snapFlag = snap;
    loaded.showBoundaries = boundaries != 0;
    if (stream.status() != QDataStream::Ok || !readDouble(stream, loaded.gridStepX)
        || !readDouble(stream, loaded.gridStepY))
        return false;

    qint32 sharedCount = 0;
    if (!readCount(stream, sharedCount, pageLimit))
        return false;
    for (qint32 i = 0; i < sharedCount; ++i) {
        auto *page = new ReportPage(loaded.chartData, loaded.resources, loaded.editFlag);
        loaded.sharedPages.append(page);
        if (!page->load(stream, version))
            return false;
    }
    qint32 listCount = 0;
    if (!readCount(stream, listCount, pageListLimit))
        return false;
    for (qint32 i = 0; i < listCount; ++i) {
        loaded.pageLists.append(QVector<ReportPage *>());
        qint32 pageCount = 0;
        if (!readCount(stream, pageCount, pageLimit))
            return false;
        for (qint32 j = 0; j < pageCount; ++j) {
            auto *page = new ReportPage(loaded.chartData, loaded.resources, loaded.editFlag);
            loaded.pageLists.last().append(page);
            if (!page->load(stream, version))
                return false;
        }
    }
    // A report without a page has nothing to show or edit. Refused before the data source is
    // read, so that a refused file never changes it.
    if (loaded.pageLists.isEmpty() || loaded.pageLists.first().isEmpty())
        return refuse(stream);

    // The data source is read last and takes the file's values only when all of them are good.
    ReportChartData scratch;
    ReportChartData *data = loaded.chartData ? loaded.chartData : &scratch;
    return data->read(stream, version);
}

// Links page references to the shared pages they name; an index outside the list leaves the
// reference without a page. The key keeps what the file holds, so that an unedited layout is
// written back as it was read.
void resolvePageReferences(ReportDocument &document)
{
    forEachPageReference(document, [&document](CREPageItem *reference) {
        reference->refPage = nullptr;
        reference->refThumbnail = nullptr;
        if (reference->listIndex < 0 || reference->listIndex >= document.sharedPages.size())
            return;
        ReportPage *shared = document.sharedPages.at(reference->listIndex);
        reference->refPage = shared;
        reference->refThumbnail = shared->thumbnail;
    });
}
} // namespace

namespace ReportFile {

bool picturesFit(const ReportDocument &document, const QSize &added)
{
    const LayoutPictureBudget pictures;
    bool fits = LayoutPictureBudget::take(LayoutPictureBudget::thumbnailSide, LayoutPictureBudget::thumbnailSide);
    for (const ReportPage *page : document.sharedPages)
        fits = fits && takePictures(page);
    for (const QVector<ReportPage *> &list : document.pageLists) {
        for (const ReportPage *page : list)
            fits = fits && takePictures(page);
    }
    return fits && LayoutPictureBudget::sidesFit(added.width(), added.height())
        && LayoutPictureBudget::take(added.width(), added.height());
}

int save(QDataStream &stream, ReportDocument &document)
{
    if (document.pageLists.isEmpty() || document.pageLists.first().isEmpty())
        return -1;
    setLayoutConventions(stream);
    ReportPage *first = document.pageLists.first().first();
    first->renderThumbnail(true);
    // Such a file would be refused when read: it is not written.
    if (!picturesFit(document)) {
        first->renderThumbnail(false);
        return picturesTooLarge;
    }
    stream << magic << qint32(currentVersion) << document.reportName << qint32(1) << *first->thumbnail;
    first->renderThumbnail(false);
    stream << qint32(document.gridFlag) << qint32(document.snapFlag) << qint32(document.showBoundaries ? 1 : 0)
           << document.gridStepX << document.gridStepY;

    forEachPageReference(document, [&document](CREPageItem *reference) {
        const int index = document.sharedPages.indexOf(reference->refPage);
        if (reference->refPage && index >= 0)
            reference->listIndex = index;
    });
    stream << qint32(document.sharedPages.size());
    for (const ReportPage *page : qAsConst(document.sharedPages))
        page->save(stream);
    stream << qint32(document.pageLists.size());
    for (const QVector<ReportPage *> &list : qAsConst(document.pageLists)) {
        stream << qint32(list.size());
        for (const ReportPage *page : list)
            page->save(stream);
    }
    if (document.chartData)
        document.chartData->write(stream);
    else
        ReportChartData().write(stream);
    return stream.status() == QDataStream::Ok ? 0 : -1;
}

int load(QDataStream &stream, ReportDocument &document)
{
    setLayoutConventions(stream);
    ReportDocument loaded(document.chartData, document.resources, document.editFlag);
    loaded.clearDocument();
    const LayoutPictureBudget pictures;
    if (!readMagic(stream) || !readDocument(stream, loaded) || stream.status() != QDataStream::Ok) {
        document.newDocument();
        return pictures.exceeded() ? picturesTooLarge : -1;
    }
    for (ReportPage *page : qAsConst(loaded.sharedPages))
        page->renderThumbnail(false);
    resolvePageReferences(loaded);
    loaded.currentPage = loaded.pageLists.first().first();
    document.swap(loaded);
    return 0;
}

int saveFile(const QString &path, ReportDocument &document)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return -1;
    // Written beside the file and put in its place only when whole and on the disk, so that a
    // failed or killed save leaves the old file as it was (the temporary file of a killed save
    // goes at the next save into the folder or the next start).
    MarkedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    QDataStream stream(&file);
    const int saved = save(stream, document);
    if (saved != 0)
        return saved;
    return file.commit() ? 0 : -1;
}

QByteArray withoutThumbnail(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    setLayoutConventions(stream);
    qint32 version = 0;
    QString name;
    qint32 spare = 0;
    if (!readMagic(stream))
        return QByteArray();
    stream >> version >> name >> spare;
    const qint64 imageStart = stream.device()->pos();
    QImage thumbnail;
    stream >> thumbnail;
    if (stream.status() != QDataStream::Ok || thumbnail.isNull())
        return QByteArray();
    return bytes.left(int(imageStart)) + bytes.mid(int(stream.device()->pos()));
}

int loadFile(const QString &path, ReportDocument &document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        document.newDocument();
        return -1;
    }
    QDataStream stream(&file);
    return load(stream, document);
}

}
