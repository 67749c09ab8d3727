#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class QDataStream;
class ReportDocument;

// The report layout file (".qkl"): a header with the report name and a thumbnail, the editor's
// grid settings, the shared pages, the page lists with their pages and items, and the report's
// own data set. Writes the newest version (265); reads 265, 264, 263, 262 and older, and files
// of the older program line's magic.
// Reading is all or nothing: a file that is cut short, damaged, hostile, of a newer version or
// without a page leaves the document as a new document, the data source untouched, and gives
// -1 (picturesTooLarge when a picture, or the pictures together, are too large). GUI thread only.
namespace ReportFile {

constexpr int currentVersion = 265;

// Reading refused because one picture, with the largest thumbnail beside it, or the layout's
// pictures together would take more than LayoutPictureBudget::maxBytes decoded.
constexpr int picturesTooLarge = -2;

// Whether the document's pictures, with one more of the size added (none when empty) and the
// largest thumbnail, keep to what one picture and a layout's pictures together may take when read:
// the rule of saving and of placing a picture in the designer.
bool picturesFit(const ReportDocument &document, const QSize &added = QSize());

// 0, picturesTooLarge (nothing written), or -1 when the document has no page to write or the
// stream failed (a full disk).
int save(QDataStream &stream, ReportDocument &document);
// 0, picturesTooLarge, or -1 for any other refusal.
int load(QDataStream &stream, ReportDocument &document);

// The same on a file. Saving writes a temporary file beside it, flushes it to the disk and then
// renames it over the file in one step: a failed save leaves the old file as it was. The file's
// folder is made when missing.
int saveFile(const QString &path, ReportDocument &document);
int loadFile(const QString &path, ReportDocument &document);

// Layout bytes without the thumbnail of the first page that follows the header (magic, version,
// name, spare number): the thumbnail is drawn anew at every save and may come out different for
// the same report (a date field, a chart sample). Empty when the header does not read.
QByteArray withoutThumbnail(const QByteArray &bytes);

}
