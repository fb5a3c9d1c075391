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
// whole text starts selected, so typing replaces it. The text, its selection and the caret are drawn
// only within the rectangle: a text that fits is aligned as the style says, a longer one scrolls so
// that the caret stays in view, 2 units inside the edges. [user-interface thread]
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
  // Where the caret is drawn (layout units).
  float GetCaretX() const;
  // The text was changed since the field opened (the caret or the selection moving changes nothing).
  bool Edited() const { return mEdited; }

  // An editing key or typed text; Return and Escape are the context's.
  void OnKey(const IKeyPress& key);
  // Places the cursor at the point (layout units); a drag extends the selection.
  void OnMouseDown(float x, float y);
  void OnMouseDrag(float x, float y);

  void Draw(IGraphics& g) const;

private:
  struct State;
  // One key of stb_textedit's.
  void ApplyKey(unsigned int code);
  // Left edge of the text as aligned, or scrolled, in the field.
  float TextLeft() const;
  float TextWidth() const;
  // Room for the text: the field less 2 units at each side.
  float InnerWidth() const;
  // Scrolls a text longer than the room so that the caret is in view and no room is left empty at
  // its end.
  void KeepCaretInView();

  IGraphics& mGraphics;
  IControl& mControl;
  IText mText;
  IRECT mBounds;
  int mValIdx;
  std::unique_ptr<State> mState;
  float mScroll = 0.f; // how far a text longer than the room is moved left
  bool mEdited = false;
};

} // namespace iplug::igraphics
