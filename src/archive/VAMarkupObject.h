#pragma once
// An annotation on an archived image, as the controller sees it: its seven properties and, for a
// text box, its box type. The shapes and text boxes derive from it.

#include <cstdint>

class VAMarkupObject {
public:
    virtual ~VAMarkupObject() = default;
    virtual void getProperties(int32_t out[7]) const = 0;
    virtual void setProperties(const int32_t values[7]) = 0;
    virtual bool isTextBox() const = 0;
    virtual int32_t getTextBoxType() const = 0;
    virtual void setTextBoxType(int32_t type) = 0;
};
