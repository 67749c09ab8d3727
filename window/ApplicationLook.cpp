#include "ApplicationLook.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyleFactory>

namespace {

// The main window's colours (qml/main.qml): its background, the dialog panels, the borders,
// the text and the dimmed text. The accent is the main window's (#CB3686) made darker: Fusion
// fills a dialog's default button with it, lightened, and white text must stand out on that
// fill by 4.5:1.
const QColor windowColour(0x20, 0x20, 0x20);
const QColor panelColour(0x36, 0x36, 0x36);
const QColor borderColour(0x54, 0x54, 0x54);
const QColor textColour(0xFE, 0xFE, 0xFE);
const QColor dimmedTextColour(0x7F, 0x7F, 0x7F);
const QColor accentColour(0xA0, 0x28, 0x6A);

} // namespace

QPalette ApplicationLook::darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, panelColour);
    palette.setColor(QPalette::WindowText, textColour);
    palette.setColor(QPalette::Base, windowColour);
    palette.setColor(QPalette::AlternateBase, panelColour);
    palette.setColor(QPalette::ToolTipBase, panelColour);
    palette.setColor(QPalette::ToolTipText, textColour);
    palette.setColor(QPalette::PlaceholderText, dimmedTextColour);
    palette.setColor(QPalette::Text, textColour);
    palette.setColor(QPalette::Button, panelColour);
    palette.setColor(QPalette::ButtonText, textColour);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, borderColour.lighter(130));
    palette.setColor(QPalette::Midlight, borderColour);
    palette.setColor(QPalette::Mid, borderColour.darker(130));
    palette.setColor(QPalette::Dark, windowColour);
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, accentColour);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, accentColour.lighter(140));
    palette.setColor(QPalette::LinkVisited, accentColour);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, dimmedTextColour);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, borderColour);
    return palette;
}

void ApplicationLook::apply(QApplication &application)
{
    // Fusion draws from the palette alone; the platform's own style would keep its light colours.
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setPalette(darkPalette());
    // Where the desktop offers dialogs of its own (a GTK desktop with Qt's GTK theme plugin, which
    // Debian's Qt recommends and so installs by default), Qt hands its file, colour and font
    // dialogs to them: they come up in the desktop's colours, light beside the dark window, while
    // on another desktop the same dialogs are Qt's own and dark. Qt's own, always.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}
