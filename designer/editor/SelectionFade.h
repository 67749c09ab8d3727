#pragma once

class CREPageItem;

// One selection frame fading in or out in the page editor: a press makes it, every paint draws
// it once more at the next opacity and counts down, and the paint that reaches 0 drops it.
// Plain record; the item is a frame of the editor's current page, not owned.
struct SelectionFade
{
    int count = 0;  // paints left
    int total = 0;
    bool appearing = false;
    CREPageItem *item = nullptr;
};
