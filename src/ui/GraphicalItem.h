#pragma once
// Decorations among a window's controls. They take no keys and no touches, so a window's
// routing passes input on to its other children.
// - GraphicalItem: the base; draws nothing.
// - LineGraphicalItem: a rectangle of one colour, mostly 3-pixel separator lines. A separator
//   bound to a query command is left undrawn while the query answers non-zero in cell 0, so it
//   follows the buttons of the current tool-bar state. The query runs at every paint.

#include "ui/Control.h"

class GraphicalItem : public Control {
public:
    GraphicalItem();
    GraphicalItem(const ScrRect& rect, int16_t id);
    GraphicalItem(const GraphicalItem& other);
    GraphicalItem& operator=(const GraphicalItem& other);
    ~GraphicalItem() override;

    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

class LineGraphicalItem : public GraphicalItem {
public:
    LineGraphicalItem(const ScrRect& rect, int16_t id, uint16_t colour, const char* queryCommand);
    LineGraphicalItem(const LineGraphicalItem& other);
    LineGraphicalItem& operator=(const LineGraphicalItem& other);
    ~LineGraphicalItem() override;

    // A hidden item draws nothing: whatever the parent drew under it stays.
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    uint16_t getColour() const { return mColour; }
    const QuickString& getCommand() const { return mCommand; }

    void copyFrom(const LineGraphicalItem& other);

private:
    // True when the query allows drawing; an answer that cannot be read counts as 0.
    bool queryAllowsDrawing();

    uint16_t mColour = 0;
    QuickString mCommand;
};
