#pragma once

class QComboBox;

// Keeps a kit-styled box wide enough for its longest choice: the kit's style sheet sizes a box to
// its longest choice with next to no room for the pixel the label is drawn in from each side of
// the text field, so that a word just as long as "South" was painted "S…h" (and a hinted font
// may draw a word a pixel wider). Call after the box has its choices and its style sheet; GUI
// thread.
void keepRoomForChoices(QComboBox *box);
