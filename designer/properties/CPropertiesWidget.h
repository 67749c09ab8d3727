#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>

class CPWItem;
class CStyleManager;
class QLabel;
class QTableWidget;
class QTableWidgetItem;

// The designer's two-column property table: a caption and an editor per row handed to it. It
// keeps each row's value in step with its editor, runs the dialogs of the colour, font and
// data-source rows, and tells every change with one dataChanged(); the owner reads the values
// back from the current rows.
// Owns the rows handed to it. A rebuild or clear may come from a slot of dataChanged(), that is
// from inside a signal of one of the grid's own editors: the old rows and editors are therefore
// deleted later, from the event loop, never while their signal runs. GUI thread only.
class CPropertiesWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CPropertiesWidget(QWidget *parent = nullptr);
    ~CPropertiesWidget() override;

    // Replaces the rows with these (taking them over) and builds their editors; emits nothing.
    void buildEditors(QVector<CPWItem *> newRows);
    void clearRows();

    const QVector<CPWItem *> &currentRows() const { return rows; }
    // The height that shows the header and count rows without scrolling.
    int heightForRows(int count) const;
    QTableWidget *tableWidget() const { return table; }

signals:
    void dataChanged();

public slots:
    void OnItemsActions(CPWItem *row);
    void OnItemsChanged(QTableWidgetItem *);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildEditor(CPWItem *row, int tableRow);
    // The row's editor, made with its value and connected to the row; null for a kind without
    // one. One maker per kind of editor.
    QWidget *editorFor(CPWItem *row);
    QWidget *dialogButtonEditor(CPWItem *row, bool custom);
    QWidget *alignmentEditor(CPWItem *row);
    QWidget *choiceEditor(CPWItem *row);
    QWidget *customFlagEditor(CPWItem *row, bool custom);
    QWidget *dateEditor(CPWItem *row);
    QWidget *dateTimeRowEditor(CPWItem *row, bool custom);
    QWidget *utcEditor(CPWItem *row);
    QWidget *spinEditor(CPWItem *row);
    // The caption column as wide as its longest caption, within 40 % to 60 % of the grid.
    void fitColumns();
    // The custom-flag row switched: the rows that act on the report's own data follow it.
    void followCustomFlag(bool custom);
    void runColorDialog(CPWItem *row);
    void runFontDialog(CPWItem *row);
    void runChartSettingsDialog(CPWItem *row);
    void runPersonalDialog(CPWItem *row);
    void runPartnerDialog(CPWItem *row);
    void runReturnsDialog(CPWItem *row);

    QVector<CPWItem *> rows;
    QTableWidget *table;
    QString imageFolder;
    QLabel *separator;
    std::unique_ptr<CStyleManager> style;
};
