#pragma once

#include "igraphics/IKeyPress.h"
#include "igraphics/IRECT.h"
#include "igraphics/IText.h"

#include <memory>
#include <string>

namespace iplug::igraphics
{

class IControl;
class IGraphics;

// The value prompt's text field: one line of editable text over a rectangle, drawn in the text
// style's entry colours. Editing (cursor, selection, typing, deleting, undo) is stb_textedit's; the
// whole text starts selected, so typing replaces it. [user-interface thread]
class ITextEntry
{
public:
  ITextEntry(IGraphics& graphics, IControl& control, const IText& text, const IRECT& bounds, const char* str,
             int valIdx);
  ~ITextEntry();

  ITextEntry(const ITextEntry&) = delete;
  ITextEntry& operator=(const ITextEntry&) = delete;

  IControl& GetControl() const { return mControl; }
  int GetValIdx() const { return mValIdx; }
  const IRECT& GetBounds() const { return mBounds; }
  const IText& GetText() const { return mText; }
  // The current text, UTF-8.
  std::string GetString() const;
  int GetCursor() const;
  int GetSelectionStart() const;
  int GetSelectionEnd() const;

  // An editing key or typed text; Return and Escape are the context's.
  void OnKey(const IKeyPress& key);
  // Places the cursor at the point (layout units); a drag extends the selection.
  void OnMouseDown(float x, float y);
  void OnMouseDrag(float x, float y);

  void Draw(IGraphics& g) const;

private:
  struct State;
  // Left edge of the text as aligned in the field.
  float TextLeft() const;

  IGraphics& mGraphics;
  IControl& mControl;
  IText mText;
  IRECT mBounds;
  int mValIdx;
  std::unique_ptr<State> mState;
};

} // namespace iplug::igraphics
