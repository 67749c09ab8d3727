#pragma once

class QWidget;

// Keeps a window at least as wide as its title needs in a window manager's title bar: the title
// in a bold font a fifth larger than the application's (the common title-bar themes), beside
// room for the window's icon and buttons. A dialog sized for its controls alone otherwise shows
// a cut title. Call after the title is set; GUI thread.
int widthForTitle(const QWidget *window);
void keepRoomForTitle(QWidget *window);
