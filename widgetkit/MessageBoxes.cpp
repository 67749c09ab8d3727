#include "MessageBoxes.h"

#include "CInfoDlg.h"
#include "CInfoDlgWin.h"

#include <QCoreApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace {

// A word too wide for the box (a long path or name) gets invisible break points after its
// folder separators, or else every few characters, so that it wraps too.
QString breakableText(const QString &text, const QFontMetrics &metrics, int width)
{
    const QChar breakPoint(0x200B);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        QStringList words = line.split(QLatin1Char(' '));
        for (QString &word : words) {
            if (metrics.horizontalAdvance(word) <= width)
                continue;
            QString broken;
            const bool hasSeparators = word.contains(QLatin1Char('/')) || word.contains(QLatin1Char('\\'));
            for (int i = 0; i < word.size(); ++i) {
                broken += word.at(i);
                const bool separator = word.at(i) == QLatin1Char('/') || word.at(i) == QLatin1Char('\\');
                if (hasSeparators ? separator : (i % 16 == 15))
                    broken += breakPoint;
            }
            word = broken;
        }
        line = words.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

// The text is shown as typed (names in it are no markup) and wraps at two thirds of the
// screen, so the box fits on it; the box is placed once it has its text and size.
void setBoxText(CInfoDlgWin *box, const QString &text)
{
    QLabel *label = box->body()->winText;
    label->ensurePolished();
    QScreen *screen = box->parentWidget() ? box->parentWidget()->screen() : QGuiApplication::primaryScreen();
    const int widest = screen ? qMax(400, screen->availableGeometry().width() * 2 / 3) : 800;
    const QFontMetrics metrics(label->font());
    int longest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        longest = qMax(longest, metrics.horizontalAdvance(line));
    const int width = qMin(longest + metrics.averageCharWidth(), widest);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(breakableText(text, metrics, width));
    label->setFixedWidth(width);
    // The new width reaches the box's size only once both layouts have taken it in.
    box->body()->layout()->activate();
    box->layout()->activate();
    box->body()->placeDialog();
}

int runBox(CInfoDlgWin *box, const QString &title, const QString &text)
{
    box->setWindowTitle(title);
    setBoxText(box, text);
    box->exec();
    const int result = box->body()->result;
    delete box;
    return result;
}

} // namespace

int askQuestion(CStyleManager *style, const QString &title, const QString &text, QWidget *parent)
{
    auto *box = new CInfoDlgWin(style, parent, 0, 400);
    box->body()->m_pOk->setText(QCoreApplication::translate("IconList", "Yes"));
    box->body()->m_pCancel->setText(QCoreApplication::translate("IconList", "No"));
    return runBox(box, title, text);
}

int askSaveChanges(CStyleManager *style, const QString &title, const QString &text, QWidget *parent)
{
    auto *box = new CInfoDlgWin(style, parent, 0, 400);
    CInfoDlg *body = box->body();
    body->m_pOk->setText(QCoreApplication::translate("IconList", "Save"));
    body->m_pCancel->setText(QCoreApplication::translate("IconList", "Cancel"));
    // Discard goes between the two, in the row that holds them.
    auto *discard = new QPushButton(QCoreApplication::translate("IconList", "Discard"), body);
    discard->setObjectName(QStringLiteral("m_pDiscard"));
    discard->setSizePolicy(body->m_pCancel->sizePolicy());
    discard->setMinimumWidth(body->m_pCancel->minimumWidth());
    discard->setAutoDefault(true);
    discard->setStyleSheet(body->m_pCancel->styleSheet());
    const QList<QBoxLayout *> rows = body->findChildren<QBoxLayout *>();
    for (QBoxLayout *row : rows) {
        const int at = row->indexOf(body->m_pCancel);
        if (at >= 0) {
            row->insertWidget(at + 1, discard);
            break;
        }
    }
    QObject::connect(discard, &QPushButton::clicked, body, &CInfoDlg::OnMidle);
    return runBox(box, title, text);
}

int showMessage(CStyleManager *style, const QString &title, const QString &text, QWidget *parent)
{
    auto *box = new CInfoDlgWin(style, parent, 0, 400);
    box->body()->m_pCancel->hide();
    return runBox(box, title, text);
}
