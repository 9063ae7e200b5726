#pragma once
// The archive's side-bar operations: the markup text entry, the keyword filter asked on the keyboard, naming the
// selected images, opening them as image features, and the buttons the archive paints itself.

#include "containers/Array.h"
#include "string/String.h"

#include <cstdint>

class ParamList;

// The text of the selected text box edited on the keyboard, or a new text object made of the
// typed text; only while an image feature is shown.
void editMarkupText();
// Space, comma and line feed end a keyword; empty keywords are dropped.
void splitKeywords(const String& text, Array<String>& out);
// On: the keywords asked and the list narrowed to the images holding one of them; declined or
// empty, the filter stays off. Off after on: the full list again.
void setArchiveKeywordFilter(bool on);
// One image takes the typed name; several take it with their first "#" replaced by 1, 2, ...
// (without "#": the name and 0, 1, ...).
void renameArchiveImages();
// Each selected image made a current video image feature, an existing one reused.
void openArchiveImagesAsFeatures();

// "VA Draw Tab Button": short 0 the button, pointer 1 its screen rectangle.
int32_t vaDrawTabButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
// "Get VA Text Edit Bitmap": short 0 the text-box type (0-3); its face, chosen when it is the type
// in use.
int32_t getVaTextEditBitmapCommand(ParamList& input, ParamList& output, ParamList& registered);
// "VA Handle Text Edit Press": short 0 the text-box type button (0-3).
int32_t vaHandleTextEditPressCommand(ParamList& input, ParamList& output, ParamList& registered);
