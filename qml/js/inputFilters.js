.pragma library

// Filters for the typed place and date inputs. Each takes the text as it stands after a keystroke
// and gives the text the input should show; the coordinate filter also says where the cursor goes.

function isDigit(c) {
    return c >= "0" && c <= "9"
}

function digitsOf(text) {
    var digits = ""
    for (var i = 0; i < text.length; ++i) {
        if (isDigit(text.charAt(i)))
            digits += text.charAt(i)
    }
    return digits
}

// Unsigned decimal degrees below limit (90 or 180). Of the characters before the cursor only
// digits and one decimal point ("," counts as ".") are kept; the text from the cursor on stays as
// it is. A point is dropped where the number already has one, before or after the cursor, so the
// text always stays one number. Values at or above the limit become the largest one below it.
function coordinate(text, cursor, limit) {
    var largest = (limit - 1) + ".999999"
    var head = ""
    var tail = text.substring(cursor)
    for (var i = 0; i < cursor && i < text.length; ++i) {
        var c = text.charAt(i)
        if (isDigit(c))
            head += c
        else if ((c === "." || c === ",") && i > 0 && head.length > 0
                 && head.indexOf(".") < 0 && tail.indexOf(".") < 0)
            head += "."
    }
    var result = head === largest ? head : head + tail
    var newCursor = head.length
    if (result.length >= String(limit).length && Number(result) >= limit) {
        result = largest
        newCursor = result.length
    }
    return { text: result, cursor: newCursor }
}

// At most six decimals.
function cutDecimals(text) {
    var point = text.indexOf(".")
    if (point > 0 && text.length - point - 1 > 6)
        return text.substring(0, point + 7)
    return text
}

// Parts of at most limits[i] digits joined by separator; digits beyond a part's limit move to the
// front of the next part, beyond the last part they are dropped.
function joinParts(parts, limits, separator) {
    var result = []
    var carry = ""
    for (var i = 0; i < limits.length; ++i) {
        if (i >= parts.length && carry === "")
            break
        var part = carry + (i < parts.length ? digitsOf(parts[i]) : "")
        carry = part.substring(limits[i])
        result.push(part.substring(0, limits[i]))
    }
    return result.join(separator)
}

function splitDigits(text, limits, separator) {
    if (text.indexOf(separator) < 0) {
        var digits = digitsOf(text)
        if (digits.length <= 2)
            return digits
        text = digits.substring(0, 2) + separator + digits.substring(2)
    }
    return joinParts(text.split(separator), limits, separator)
}

// Day, month and year (in the user's order) as 2, 2 and 4 digits; "," and "-" count as the
// separator.
function date(text, separator) {
    return splitDigits(text.replace(",", separator).replace("-", separator), [2, 2, 4], separator)
}

// Hours, minutes and seconds as 2 digits each.
function time(text) {
    return splitDigits(text, [2, 2, 2], ":")
}

// A date, a blank and a time. The cursor is carried from one keystroke to the next: typing into a
// full text overwrites the next digit instead of pushing the rest.
var dateLength = 10
var fullLength = 19

function isSeparator(c, separator) {
    return c === ":" || c === " " || c === separator
}

function dateTime(text, cursor, separator) {
    if (text.length > dateLength && text.indexOf(" ") < 0) {
        text = text.substring(0, dateLength) + " " + text.substring(dateLength)
        if (cursor > dateLength)
            ++cursor
    }
    if (text.length > fullLength && cursor > 0 && cursor < text.length) {
        var typed = text.charAt(cursor - 1)
        var next = text.charAt(cursor)
        var before = text.substring(0, cursor - 1)
        if (!isDigit(typed))
            return { text: before + text.substring(cursor), cursor: cursor - 1 }
        if (!isSeparator(next, separator))
            return { text: before + typed + text.substring(cursor + 1), cursor: cursor }
        if (cursor + 1 < text.length)
            return { text: before + next + typed + text.substring(cursor + 2), cursor: cursor + 1 }
        return { text: before + next, cursor: cursor }
    }
    var blank = text.indexOf(" ")
    var result
    if (blank >= 0)
        result = date(text.substring(0, blank), separator) + " " + time(text.substring(blank + 1))
    else if (text.indexOf(separator) >= 0)
        result = date(text, separator)
    else if (text.indexOf(":") >= 0)
        result = time(text)
    else
        result = splitDigits(text, [2, 2, 4], separator)
    return { text: result, cursor: cursorAfterFilter(text, cursor, result) }
}

// Where the cursor goes in a filtered text: at its end when it was at the end (typing on), else
// after as many digits as stood before it, so that separators the filter put in or took out ahead
// of it do not leave it in front of the digit just typed. A separator typed last is passed over.
function cursorAfterFilter(text, cursor, result) {
    if (cursor >= text.length)
        return result.length
    var digits = digitsOf(text.substring(0, cursor)).length
    var position = 0
    for (var seen = 0; position < result.length && seen < digits; ++position) {
        if (isDigit(result.charAt(position)))
            ++seen
    }
    if (cursor > 0 && !isDigit(text.charAt(cursor - 1))) {
        while (position < result.length && !isDigit(result.charAt(position)))
            ++position
    }
    return position
}
