#include "NeededSections.h"

#include "LayoutCatalogue.h"
#include "LayoutSetting.h"
#include "ParserInfoText.h"
#include "ParserKelmarith.h"
#include "ParserSynastry.h"
#include "ParserTransits.h"
#include "ReadingSections.h"

#include <QSet>

#include <memory>

namespace {

// The keys every field of the built-in layout lists, as the text editors do; a parser without
// lines gives them without reading anything.
QStringList neededKeys(int kind)
{
    LayoutSetting layout;
    LayoutCatalogue::makeDefaultLayout(layout);
    std::unique_ptr<ParserInfoData> parser;
    QList<LayoutField> fields;
    switch (kind) {
    case ParserInfoText::Natal:
        parser = std::make_unique<ParserKelmarith>(QStringList());
        fields = layout.natalFields;
        break;
    case ParserInfoText::Forecast:
        parser = std::make_unique<ParserTransits>(QStringList());
        fields = layout.transitFields;
        break;
    default:
        parser = std::make_unique<ParserSynastry>(QStringList());
        fields = layout.synastryFields;
        break;
    }
    QStringList keys;
    QSet<QString> listed;
    for (const LayoutField &field : qAsConst(fields)) {
        const QStringList editorKeys = parser->defaultTexts(field.id).keys();
        for (const QString &editorKey : editorKeys) {
            // The editors' keys are "group;pair" and the section key behind it.
            const int keyStart = editorKey.indexOf(QLatin1String("###"));
            if (keyStart < 0)
                continue;
            const QString key = editorKey.mid(keyStart);
            // A field that stands for no point (the forecast's heading) lists keys with an
            // empty point name, which no database holds.
            if (key.contains(QLatin1String(";@")) || key.contains(QLatin1String("@;"))
                || key.contains(QLatin1String(";;")))
                continue;
            if (!listed.contains(key)) {
                listed.insert(key);
                keys << key;
            }
        }
    }
    return keys;
}

} // namespace

QStringList NeededSections::missing(int kind, const QStringList &lines)
{
    // The forecast's editor lists every pair of points and motion, while its databases hold
    // texts only for those the forecast shows: there is no list of what it needs, and its
    // files are only checked for ending inside a section.
    if (kind == ParserInfoText::Forecast)
        return {};
    // Every header of the lines, an alias by its own name.
    QSet<QString> headers;
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("###")))
            continue;
        const QString key = ReadingSections::normalisedKey(line);
        headers.insert(key.left(key.indexOf(QLatin1String(":="))));
    }
    QStringList lacking;
    const QStringList keys = neededKeys(kind);
    for (const QString &key : keys)
        if (!headers.contains(ReadingSections::normalisedKey(key)))
            lacking << key;
    return lacking;
}
