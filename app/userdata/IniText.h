#pragma once

#include <QByteArray>
#include <QVector>

// An INI file's bytes as Qt's INI reader takes them apart, for screening a file before that
// reader sees it: the lines it splits the text into, and a value's text with its escapes and
// quotes resolved. Stateless; any thread.
class IniText
{
public:
    struct Line
    {
        int start = 0;
        // Up to, not including, the line end or an unquoted ';' that starts a comment.
        int length = 0;
        // Of the first unquoted '='; -1 when the line has none (a section header, say).
        int equals = -1;
    };

    // Every line the reader reads, with escaped and quoted line ends kept inside their line and
    // comment lines left out.
    static QVector<Line> lines(const QByteArray &content);

    // The bytes content[from, to) decoded the way the reader decodes a value: escapes become their
    // character (numeric ones keep their low 16 bits), quotes vanish and the blanks after a closing
    // quote are skipped. Every text the reader makes of a value (of each item, for a list) is a
    // part of this text; the reader also drops the blanks around items.
    static QVector<ushort> decoded(const QByteArray &content, int from, int to);
    // The same text a byte a character, those beyond Latin-1 as '?': enough to look for ASCII in it.
    static QByteArray decodedBytes(const QByteArray &content, int from, int to);

    // A file that starts with a UTF-8 byte-order mark has its values decoded as UTF-8 by the
    // reader, where decoded() takes every byte as Latin-1: only for plain ASCII are both the same.
    static bool isDecodedAsLatin1(const QByteArray &content);
};
