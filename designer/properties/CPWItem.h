#pragma once

#include "CPWItemKind.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QPushButton;
class QSpinBox;
class ReportChartData;
class UtcWidget;

// One row of the property grid: a caption, a kind, the value of that kind, the options of a
// choice row and, for the rows that act on the report's data source, a pointer to it. Every
// change of the row's editor is told as one itemButtonClicked(this); the grid then takes the
// editor's value into the row.
// Owned by the grid it was handed to, which deletes it later, never inside a signal of its
// editors. The editors are cell widgets of the grid's table, which owns them; the row only
// points to them. The data source is borrowed. GUI thread only.
class CPWItem : public QObject
{
    Q_OBJECT
public:
    CPWItem(const QString &caption, const QString &text);
    CPWItem(const QString &caption, int kind);
    CPWItem(const QString &caption, ReportChartData *data, int kind);
    CPWItem(const QString &caption, const QColor &color);
    CPWItem(const QString &caption, const QFont &font);

    QColor color;
    QString value;
    QFont font;
    int alignment = 1; // Qt's horizontal flags: 1 left, 4 centre, 2 right
    QDate date;
    QDateTime dateTime;
    int intValue = 0;
    float utcOffset = 0.0f;
    int kind = KindText;
    QString caption;
    int choice = 0;
    QStringList options;
    ReportChartData *data = nullptr;

    QPointer<QPushButton> button;
    QPointer<QComboBox> comboBox;
    QPointer<QCheckBox> checkBox;
    QPointer<QDateEdit> dateEdit;
    QPointer<QDateTimeEdit> dateTimeEdit;
    QPointer<QSpinBox> spinBox;
    QPointer<UtcWidget> utcEditor;

signals:
    void itemButtonClicked(CPWItem *row);

public slots:
    void OnItemButton();
    void OnItemCombo(int);
    void OnItemCheck(bool);
    void OnItemDate(const QDate &);
    void OnItemDateTime(const QDateTime &);
    void OnItemSpin(int);
    void OnUtc();
};
