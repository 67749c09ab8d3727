#include "LayoutFiles.h"

#include "GlobalOptions.h"
#include "LayoutMarkupFilter.h"
#include "MarkedSaveFile.h"
#include "Paths.h"
#include "StoredColor.h"
#include "StoredFont.h"
#include "StoredText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// Far above anything the layout manager makes (at most 36 fields, 50 groups of 11 entries),
// far below what would exhaust memory.
constexpr quint32 maxCount = 1000;

constexpr QDataStream::Version streamVersion = QDataStream::Qt_5_6;

QString tr(const char *text)
{
    return QCoreApplication::translate("LayoutFiles", text);
}

bool readCount(QDataStream &in, quint32 &count)
{
    in >> count;
    if (in.status() != QDataStream::Ok)
        return false;
    if (count > maxCount) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    return true;
}

// As Qt's own image reading, but a picture too large to be one of ours, or beyond what the
// layout's pictures may take together, is refused before it is decoded.
bool readImage(QDataStream &in, QImage &image, qint64 &pictureBytesLeft)
{
    qint32 present = 0;
    in >> present;
    if (in.status() != QDataStream::Ok)
        return false;
    if (present == 0) {
        image = QImage();
        return true;
    }
    QImageReader reader(in.device(), "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > LayoutFiles::maxPictureSide || size.height() > LayoutFiles::maxPictureSide) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    pictureBytesLeft -= qint64(size.width()) * size.height() * 4;
    if (pictureBytesLeft < 0 || !reader.read(&image)) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    return true;
}

bool readImages(QDataStream &in, QList<QImage> &images, qint64 &pictureBytesLeft)
{
    quint32 count = 0;
    if (!readCount(in, count))
        return false;
    images.clear();
    for (quint32 i = 0; i < count; ++i) {
        QImage image;
        if (!readImage(in, image, pictureBytesLeft))
            return false;
        images.append(image);
    }
    return true;
}

template <typename T>
bool readList(QDataStream &in, QList<T> &list, bool (*readOne)(QDataStream &, T &))
{
    quint32 count = 0;
    if (!readCount(in, count))
        return false;
    list.clear();
    for (quint32 i = 0; i < count; ++i) {
        T value;
        if (!readOne(in, value))
            return false;
        list.append(value);
    }
    return true;
}

bool readPair(QDataStream &in, QPair<QString, QString> &pair)
{
    StoredText::read(StoredText::read(in, pair.first), pair.second);
    return in.status() == QDataStream::Ok;
}

bool readFlag(QDataStream &in, bool &flag)
{
    in >> flag;
    return in.status() == QDataStream::Ok;
}

bool readTextGroup(QDataStream &in, QList<QPair<QString, QString>> &group)
{
    return readList(in, group, readPair);
}

bool readFlagGroup(QDataStream &in, QList<bool> &group)
{
    return readList(in, group, readFlag);
}

// A layout may come from anyone: its texts keep only markup that loads nothing and runs nothing,
// their pictures within what the layout's pictures may still take, and its fonts a family that
// cannot end the style it is written into and a usable size (the sizes a new layout starts with).
void takeSafely(LayoutField &field, LayoutMarkupFilter::Pictures &pictures)
{
    for (auto &group : field.texts)
        for (auto &pair : group)
            pair.second = LayoutMarkupFilter::filtered(pair.second, pictures);
    LayoutMarkupFilter::repairFont(field.headerFont, GlobalOptions::defaultPointSize() + 2);
    LayoutMarkupFilter::repairFont(field.contentFont, GlobalOptions::defaultPointSize());
}

// Why pictures of the layout's texts were left out; empty when none was.
QString leftOutPictures(const QString &name, const LayoutMarkupFilter::Pictures &pictures)
{
    QStringList reasons;
    if (pictures.outsideLeftOut)
        reasons << tr("a picture's address points outside the layout");
    if (pictures.tooLargeLeftOut)
        reasons << tr("a picture is larger than %1 pixels on a side or does not tell its size").arg(LayoutFiles::maxPictureSide);
    if (pictures.overBudgetLeftOut)
        reasons << tr("its pictures would take more than %1 MB of memory").arg(LayoutFiles::maxPictureBytes / (1024 * 1024));
    if (reasons.isEmpty())
        return {};
    return tr("The layout \"%1\" is shown without some of its pictures: %2.").arg(name, reasons.join(QStringLiteral("; ")));
}

bool readField(QDataStream &in, LayoutField &field, QList<bool> *oldFlags, qint64 &pictureBytesLeft)
{
    qint32 id = 0;
    qint32 reportType = 0;
    StoredText::read(in >> id, field.title) >> reportType;
    if (!StoredFont::read(in, field.headerFont) || !StoredFont::read(in, field.contentFont)
        || !StoredColor::read(in, field.headerColor) || !StoredColor::read(in, field.contentColor))
        return false;
    in >> field.useDefault;
    field.id = id;
    field.reportType = reportType;
    if (in.status() != QDataStream::Ok || !readList(in, field.texts, readTextGroup)
        || !readImages(in, field.images, pictureBytesLeft))
        return false;
    if (oldFlags ? !readFlagGroup(in, *oldFlags) : !readList(in, field.defaultFlags, readFlagGroup))
        return false;
    StoredText::read(in, field.caption);
    return in.status() == QDataStream::Ok;
}

void writeField(QDataStream &out, const LayoutField &field)
{
    out << qint32(field.id) << field.title << qint32(field.reportType) << field.headerFont << field.contentFont
        << field.headerColor << field.contentColor << field.useDefault;
    out << quint32(field.texts.size());
    for (const auto &group : field.texts) {
        out << quint32(group.size());
        for (const auto &pair : group)
            out << pair.first << pair.second;
    }
    out << quint32(field.images.size());
    for (const QImage &image : field.images)
        out << image;
    out << quint32(field.defaultFlags.size());
    for (const QList<bool> &group : field.defaultFlags) {
        out << quint32(group.size());
        for (bool flag : group)
            out << flag;
    }
    out << field.caption;
}

enum class Header { Ours, Empty, Foreign, Newer };

Header readHeader(QDataStream &in, quint32 &version)
{
    if (in.device()->size() == 0)
        return Header::Empty;
    quint32 fileMagic = 0;
    in >> fileMagic >> version;
    if (in.status() != QDataStream::Ok || fileMagic != LayoutFiles::magic)
        return Header::Foreign;
    return version > LayoutFiles::currentVersion ? Header::Newer : Header::Ours;
}

QString newerVersion()
{
    return tr("it was written by a newer version of the program");
}

QString damaged(const QString &fileName, const QString &reason)
{
    return tr("The layout file \"%1\" cannot be used (%2); the default layout is used in its place.")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

// Reads one layout; an empty text when it was read whole, else the reason it was not. When
// pictures of its texts were left out, leftOut (when given) tells which and why.
QString readLayout(const QString &path, LayoutSetting &layout, QString *leftOut = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tr("it cannot be opened: %1").arg(file.errorString());
    QDataStream in(&file);
    in.setVersion(streamVersion);
    quint32 version = 0;
    switch (readHeader(in, version)) {
    case Header::Empty: return tr("it is empty");
    case Header::Foreign: return tr("it is not a reading layout file");
    case Header::Newer: return newerVersion();
    default: break;
    }
    layout.name = QFileInfo(path).completeBaseName();
    const auto readLists = version == LayoutFiles::currentVersion ? LayoutFiles::readFieldList : LayoutFiles::readFieldListOld;
    qint64 pictureBytesLeft = LayoutFiles::maxPictureBytes;
    const bool whole = readLists(in, layout.natalFields, pictureBytesLeft)
        && readLists(in, layout.transitFields, pictureBytesLeft) && readLists(in, layout.synastryFields, pictureBytesLeft);
    if (!whole && pictureBytesLeft < 0)
        return tr("its pictures would take more than %1 MB of memory").arg(LayoutFiles::maxPictureBytes / (1024 * 1024));
    if (!whole)
        return in.status() == QDataStream::ReadPastEnd ? tr("it ends early") : tr("its contents are damaged");
    if (version < LayoutFiles::currentVersion)
        LayoutFiles::upgradeTransitTexts(layout.transitFields);
    // The texts' pictures share what the layout's own pictures left: one budget for the file,
    // however many texts carry pictures.
    LayoutMarkupFilter::Pictures pictures(pictureBytesLeft);
    for (QList<LayoutField> *fields : {&layout.natalFields, &layout.transitFields, &layout.synastryFields})
        for (LayoutField &field : *fields)
            takeSafely(field, pictures);
    if (leftOut)
        *leftOut = leftOutPictures(layout.name, pictures);
    return {};
}

// A file is replaced or deleted only when it is a layout this program reads whole: a newer
// program's layout, a damaged one or some other file that happens to carry the suffix is never
// destroyed.
bool isOwnLayoutFile(const QString &path)
{
    LayoutSetting layout;
    return readLayout(path, layout).isEmpty();
}

// A file that is no usable layout, but no newer program's either, goes out of the way under a
// name of its own, so that nothing written later takes its place before anyone looked at it.
// Returns the new name, or an empty text when it could not be moved.
QString setAside(const QString &path)
{
    QString aside = path + QStringLiteral(".damaged");
    for (int number = 2; QFileInfo::exists(aside); ++number)
        aside = path + QStringLiteral(".damaged%1").arg(number);
    return QFile::rename(path, aside) ? aside : QString();
}

// Why the reader would refuse the layout's pictures; empty when it reads them.
QString picturesProblem(const LayoutSetting &layout)
{
    qint64 bytes = 0;
    for (const QList<LayoutField> *fields : {&layout.natalFields, &layout.transitFields, &layout.synastryFields})
        for (const LayoutField &field : *fields)
            for (const QImage &image : field.images) {
                if (image.isNull())
                    continue;
                if (image.width() > LayoutFiles::maxPictureSide || image.height() > LayoutFiles::maxPictureSide)
                    return tr("a picture is larger than %1 pixels on a side").arg(LayoutFiles::maxPictureSide);
                bytes += qint64(image.width()) * image.height() * 4;
            }
    if (bytes > LayoutFiles::maxPictureBytes)
        return tr("its pictures would take more than %1 MB of memory").arg(LayoutFiles::maxPictureBytes / (1024 * 1024));
    return {};
}

QStringList layoutFileNames(const QDir &dir)
{
    return dir.entryList({QStringLiteral("*") + LayoutFiles::suffix()}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

} // namespace

QString LayoutFiles::folder()
{
    return documentsLocation() + QStringLiteral("/Kelmarith/");
}

QString LayoutFiles::suffix()
{
    return QStringLiteral(".quenrod");
}

QStringList LayoutFiles::readLayoutFiles(QList<LayoutSetting> &out, QStringList *damagedMessages)
{
    out.clear();
    QStringList errors;
    QDir dir(folder());
    if (!dir.mkpath(QStringLiteral(".")))
        return {tr("The layout folder \"%1\" cannot be created.").arg(QDir::toNativeSeparators(folder()))};
    for (const QString &fileName : layoutFileNames(dir)) {
        LayoutSetting layout;
        const QString path = dir.filePath(fileName);
        QString leftOut;
        const QString problem = readLayout(path, layout, &leftOut);
        if (problem.isEmpty()) {
            out.append(layout);
            if (!leftOut.isEmpty() && damagedMessages)
                damagedMessages->append(leftOut);
            continue;
        }
        QString message = damaged(path, problem);
        // A newer program's layout is no damage, and a file this user may not read is not ours
        // to move.
        if (problem != newerVersion() && QFileInfo(path).isReadable()) {
            const QString aside = setAside(path);
            // On a line of its own: the box that shows the message does not wrap its lines.
            message += QLatin1Char('\n')
                + (aside.isEmpty() ? tr("It could not be moved aside and is left as it is.")
                                   : tr("It was kept as \"%1\".").arg(QDir::toNativeSeparators(aside)));
            if (damagedMessages)
                damagedMessages->append(message);
        }
        errors.append(message);
    }
    return errors;
}

QStringList LayoutFiles::writeLayoutFiles(const QList<LayoutSetting> &layouts)
{
    QDir dir(folder());
    if (!dir.mkpath(QStringLiteral(".")))
        return {tr("The layout folder \"%1\" cannot be created.").arg(QDir::toNativeSeparators(folder()))};
    QStringList stale = layoutFileNames(dir);
    QStringList errors;
    for (const LayoutSetting &layout : layouts) {
        const QString fileName = layout.name + suffix();
        stale.removeOne(fileName);
        MarkedSaveFile file(dir.filePath(fileName));
        const QString pictures = picturesProblem(layout);
        if (!pictures.isEmpty()) {
            errors.append(tr("The layout \"%1\" was not saved: %2. Use fewer or smaller pictures.").arg(layout.name, pictures));
            continue;
        }
        if (QFileInfo::exists(file.fileName()) && !isOwnLayoutFile(file.fileName())) {
            errors.append(tr("The layout \"%1\" was not saved: \"%2\" is not a layout this program can read, "
                             "and it is left as it is.")
                              .arg(layout.name, QDir::toNativeSeparators(file.fileName())));
            continue;
        }
        if (file.open(QIODevice::WriteOnly)) {
            QDataStream out(&file);
            out.setVersion(streamVersion);
            out << magic << currentVersion;
            writeFieldList(out, layout.natalFields);
            writeFieldList(out, layout.transitFields);
            writeFieldList(out, layout.synastryFields);
            if (out.status() == QDataStream::Ok && file.commit())
                continue;
        }
        errors.append(tr("The layout \"%1\" could not be saved to \"%2\": %3")
                          .arg(layout.name, QDir::toNativeSeparators(file.fileName()), file.errorString()));
    }
    if (!errors.isEmpty())
        return errors; // a layout that did not reach its new file keeps its old one
    for (const QString &fileName : qAsConst(stale)) {
        const QString path = dir.filePath(fileName);
        if (isOwnLayoutFile(path) && !QFile::remove(path))
            errors.append(tr("The old layout file \"%1\" could not be deleted.").arg(QDir::toNativeSeparators(path)));
    }
    return errors;
}

bool LayoutFiles::readFieldList(QDataStream &in, QList<LayoutField> &fields, qint64 &pictureBytesLeft)
{
    quint32 count = 0;
    if (!readCount(in, count))
        return false;
    fields.clear();
    for (quint32 i = 0; i < count; ++i) {
        LayoutField field;
        if (!readField(in, field, nullptr, pictureBytesLeft))
            return false;
        fields.append(field);
    }
    return true;
}

bool LayoutFiles::readFieldListOld(QDataStream &in, QList<LayoutField> &fields, qint64 &pictureBytesLeft)
{
    quint32 count = 0;
    if (!readCount(in, count))
        return false;
    fields.clear();
    for (quint32 i = 0; i < count; ++i) {
        LayoutField field;
        QList<bool> flags;
        if (!readField(in, field, &flags, pictureBytesLeft))
            return false;
        for (int group = 0; group < flags.size() && group < field.defaultFlags.size(); ++group)
            if (!field.defaultFlags[group].isEmpty())
                field.defaultFlags[group][0] = flags.at(group);
        fields.append(field);
    }
    return true;
}

void LayoutFiles::writeFieldList(QDataStream &out, const QList<LayoutField> &fields)
{
    out << qint32(fields.size());
    for (const LayoutField &field : fields)
        writeField(out, field);
}

bool LayoutFiles::readFieldRecord(QDataStream &in, LayoutField &field)
{
    qint64 pictureBytesLeft = maxPictureBytes;
    if (!readField(in, field, nullptr, pictureBytesLeft))
        return false;
    LayoutMarkupFilter::Pictures pictures(pictureBytesLeft);
    takeSafely(field, pictures);
    return true;
}

void LayoutFiles::writeFieldRecord(QDataStream &out, const LayoutField &field)
{
    writeField(out, field);
}

void LayoutFiles::upgradeTransitTexts(QList<LayoutField> &fields)
{
    for (LayoutField &field : fields)
        for (auto &group : field.texts)
            if (group.size() > 1) {
                group.insert(1, QPair<QString, QString>());
                group.insert(1, QPair<QString, QString>());
            }
}
