#pragma once

class QApplication;
class QPalette;

// The look of the widget side of the program: the Fusion style and a dark palette in the main
// window's colours, set on the application once at start, before the first widget (the crash
// check's question) is made. Every widget window then follows it, the file, colour and font
// dialogs of Qt included (never the desktop's own), without a style object of its own. GUI
// thread only; holds nothing.
class ApplicationLook
{
public:
    static void apply(QApplication &application);
    static QPalette darkPalette();
};
