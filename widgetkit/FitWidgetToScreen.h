#pragma once

class QWidget;

// Moves a window back inside the available area of the screen it is on; the left and top edges
// win over the right and bottom ones for a window larger than that area. A null widget is ignored.
void fitWidgetToScreen(QWidget *widget);
