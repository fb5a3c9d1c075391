/*
 * Adapts stb_textedit to a one-line field. The text is kept as code points, and every width comes
 * from measuring UTF-8 prefixes in the field's style. Keys, clicks and drags go to stb_textedit,
 * and after each one the scroll offset is adjusted so the caret stays visible. Drawing maps the
 * cursor and selection back to layout units through the same prefix widths.
 */
#include "igraphics/ITextEntry.h"

#include "igraphics/IGraphics.h"
#include "igraphics/Utf8.h"

#include <algorithm>
#include <string>

namespace iplug::igraphics
{

namespace
{
// The edited text as stb_textedit sees it: code points, and the style to measure them with.
struct EditString
{
  // One element per code point, so stb_textedit's indices, the cursor and the selection all count
  // code points, not bytes.
  std::u32string chars;
  IGraphics* graphics = nullptr;
  const IText* text = nullptr;
};

// Converts code points [begin, end) to UTF-8; an end past the string is clamped to its size.
std::string ToUtf8(const std::u32string& s, size_t begin = 0, size_t end = std::u32string::npos)
{
  std::string out;
  for (size_t i = begin; i < std::min(end, s.size()); ++i)
    AppendUtf8(out, s[i]);
  return out;
}

// Measures the first n code points as one string, so any spacing between neighbouring characters
// is included; an empty prefix is 0 without measuring.
float PrefixWidth(const EditString* s, size_t n)
{
  if (n == 0)
    return 0.f;
  return s->graphics->MeasureText(*s->text, ToUtf8(s->chars, 0, n).c_str()).W();
}

int StringLen(const EditString* s) { return static_cast<int>(s->chars.size()); }
} // namespace

} // namespace iplug::igraphics

// stb_textedit, instantiated for EditString. Special keys carry a bit no code point has.
#define STB_TEXTEDIT_CHARTYPE char32_t
#define STB_TEXTEDIT_STRING iplug::igraphics::EditString
#define STB_TEXTEDIT_KEYTYPE unsigned int
#define STB_TEXTEDIT_STRINGLEN(obj) iplug::igraphics::StringLen(obj)
#define STB_TEXTEDIT_LAYOUTROW(r, obj, n) iplug::igraphics::LayoutRow(r, obj, n)
#define STB_TEXTEDIT_GETWIDTH(obj, n, i) iplug::igraphics::CharWidth(obj, n, i)
// A key with bit 0x40000000 set is special and yields no character; any other code is a code point
// to insert.
#define STB_TEXTEDIT_KEYTOTEXT(k) (((k) & 0x40000000u) != 0 ? -1 : static_cast<int>(k))
#define STB_TEXTEDIT_GETCHAR(obj, i) ((obj)->chars[static_cast<size_t>(i)])
#define STB_TEXTEDIT_NEWLINE U'\n'
#define STB_TEXTEDIT_DELETECHARS(obj, i, n) ((obj)->chars.erase(static_cast<size_t>(i), static_cast<size_t>(n)))
// The iterator form of insert: GCC 12 reports a false -Wrestrict overlap inside libstdc++ for the
// (position, pointer, count) form once inlined here in an optimised build.
#define STB_TEXTEDIT_INSERTCHARS(obj, i, c, n) \
  ((obj)->chars.insert((obj)->chars.begin() + (i), (c), (c) + (n)), 1)
#define STB_TEXTEDIT_K_SHIFT 0x20000000u
#define STB_TEXTEDIT_K_LEFT 0x40000001u
#define STB_TEXTEDIT_K_RIGHT 0x40000002u
#define STB_TEXTEDIT_K_UP 0x40000003u
#define STB_TEXTEDIT_K_DOWN 0x40000004u
#define STB_TEXTEDIT_K_LINESTART 0x40000005u
#define STB_TEXTEDIT_K_LINEEND 0x40000006u
#define STB_TEXTEDIT_K_TEXTSTART 0x40000007u
#define STB_TEXTEDIT_K_TEXTEND 0x40000008u
#define STB_TEXTEDIT_K_DELETE 0x40000009u
#define STB_TEXTEDIT_K_BACKSPACE 0x4000000Au
#define STB_TEXTEDIT_K_UNDO 0x4000000Bu
#define STB_TEXTEDIT_K_REDO 0x4000000Cu
#define STB_TEXTEDIT_K_PGUP 0x4000000Du
#define STB_TEXTEDIT_K_PGDOWN 0x4000000Eu

#include <stb_textedit.h>

namespace iplug::igraphics
{
namespace
{
// The single row starts at code point n and runs to the end of the text. Its width is the full
// width less the prefix before n, and it covers any y.
void LayoutRow(StbTexteditRow* row, EditString* s, int n)
{
  row->x0 = 0.f;
  row->x1 = PrefixWidth(s, s->chars.size()) - PrefixWidth(s, static_cast<size_t>(n));
  row->baseline_y_delta = 1.f;
  row->ymin = 0.f;
  row->ymax = 1e6f; // one line: every y belongs to it
  row->num_chars = StringLen(s) - n;
}

// The width of code point n+i is the difference of two prefix widths, so the widths stb_textedit
// adds up match where the text is drawn.
float CharWidth(EditString* s, int n, int i)
{
  const auto at = static_cast<size_t>(n + i);
  return PrefixWidth(s, at + 1) - PrefixWidth(s, at);
}
} // namespace
} // namespace iplug::igraphics

#define STB_TEXTEDIT_IMPLEMENTATION
#include <stb_textedit.h>

namespace iplug::igraphics
{

namespace
{
// Between the field's edges and its text.
constexpr float kPadding = 2.f;
} // namespace

struct ITextEntry::State
{
  EditString string;
  STB_TexteditState edit{};
};

ITextEntry::ITextEntry(IGraphics& graphics, IControl& control, const IText& text, const IRECT& bounds,
                       const char* str, int valIdx)
    : mGraphics(graphics), mControl(control), mText(text), mBounds(bounds), mValIdx(valIdx),
      mState(std::make_unique<State>())
{
  mState->string.chars = DecodeUtf8(str != nullptr ? str : "");
  mState->string.graphics = &mGraphics;
  mState->string.text = &mText;
  // The 1 puts stb_textedit in single-line mode.
  stb_textedit_initialize_state(&mState->edit, 1);
  const int len = StringLen(&mState->string);
  // Everything is selected with the cursor at the end, so the first typed character replaces the
  // whole text: for "12.5" the selection is 0..4 and the cursor is 4.
  mState->edit.select_start = 0;
  mState->edit.select_end = len;
  mState->edit.cursor = len;
  KeepCaretInView();
}

ITextEntry::~ITextEntry() = default;

std::string ITextEntry::GetString() const { return ToUtf8(mState->string.chars); }

int ITextEntry::GetCursor() const { return mState->edit.cursor; }
// stb_textedit keeps the anchor and the moving end, so start may exceed end after a leftward
// selection; these return them ordered.
int ITextEntry::GetSelectionStart() const { return std::min(mState->edit.select_start, mState->edit.select_end); }
int ITextEntry::GetSelectionEnd() const { return std::max(mState->edit.select_start, mState->edit.select_end); }

float ITextEntry::GetCaretX() const
{
  return TextLeft() + PrefixWidth(&mState->string, static_cast<size_t>(GetCursor()));
}

void ITextEntry::OnKey(const IKeyPress& key)
{
  unsigned int code = 0;
  switch (key.VK)
  {
  case kVK_BACK: code = STB_TEXTEDIT_K_BACKSPACE; break;
  case kVK_DELETE: code = STB_TEXTEDIT_K_DELETE; break;
  case kVK_LEFT: code = STB_TEXTEDIT_K_LEFT; break;
  case kVK_RIGHT: code = STB_TEXTEDIT_K_RIGHT; break;
  case kVK_HOME: code = STB_TEXTEDIT_K_LINESTART; break;
  case kVK_END: code = STB_TEXTEDIT_K_LINEEND; break;
  // Typed text goes in code point by code point; control characters below 0x20 and DEL are
  // dropped, so a tab or newline never enters the field.
  case kVK_NONE:
    for (const char32_t c : DecodeUtf8(key.utf8))
      if (c >= 0x20 && c != 0x7F)
        ApplyKey(static_cast<unsigned int>(c));
    KeepCaretInView();
    return;
  default: return;
  }
  if (key.S)
    code |= STB_TEXTEDIT_K_SHIFT;
  ApplyKey(code);
  KeepCaretInView();
}

void ITextEntry::ApplyKey(unsigned int code)
{
  // Each step counts: typing over the selection the text it held is an edit.
  const std::u32string before = mState->string.chars;
  stb_textedit_key(&mState->string, &mState->edit, code);
  // Only the before/after comparison detects an edit: cursor and selection keys leave the
  // characters equal, and once set the flag stays set.
  mEdited = mEdited || mState->string.chars != before;
}

float ITextEntry::TextWidth() const { return PrefixWidth(&mState->string, mState->string.chars.size()); }

float ITextEntry::InnerWidth() const { return std::max(0.f, mBounds.W() - 2.f * kPadding); }

float ITextEntry::TextLeft() const
{
  const float width = TextWidth();
  // A text wider than the room ignores the alignment and is placed by the scroll offset instead.
  if (width > InnerWidth())
    return mBounds.L + kPadding - mScroll;
  switch (mText.mAlign)
  {
  case EAlign::Near: return mBounds.L + kPadding;
  case EAlign::Far: return mBounds.R - kPadding - width;
  case EAlign::Center:
  default: return mBounds.MW() - 0.5f * width;
  }
}

void ITextEntry::KeepCaretInView()
{
  const float room = InnerWidth();
  const float width = TextWidth();
  if (width <= room)
  {
    mScroll = 0.f;
    return;
  }
  const float caret = PrefixWidth(&mState->string, static_cast<size_t>(GetCursor()));
  // Keeps the caret inside the room: with room 50 and the caret at 120, a scroll of 0 becomes 70,
  // which puts the caret at the right edge.
  mScroll = std::clamp(mScroll, caret - room, caret);
  // Stops scrolling past the text's end so no empty room shows after it: with width 150 and room
  // 50, the scroll is at most 100.
  mScroll = std::clamp(mScroll, 0.f, width - room);
}

void ITextEntry::OnMouseDown(float x, float y)
{
  // The point is made relative to the text's left edge and the field's top, which is where
  // stb_textedit measures from.
  stb_textedit_click(&mState->string, &mState->edit, x - TextLeft(), y - mBounds.T);
  KeepCaretInView();
}

void ITextEntry::OnMouseDrag(float x, float y)
{
  stb_textedit_drag(&mState->string, &mState->edit, x - TextLeft(), y - mBounds.T);
  KeepCaretInView();
}

void ITextEntry::Draw(IGraphics& g) const
{
  g.FillRect(mText.mTextEntryBGColor, mBounds);
  g.PathClipRegion(mBounds);
  const float left = TextLeft();
  // Drawn left-aligned from the computed edge, because TextLeft has already applied the style's
  // alignment and the scroll.
  const IText shown(mText.mSize, mText.mTextEntryFGColor, mText.mFont.c_str(), EAlign::Near, EVAlign::Middle);
  const EditString& s = mState->string;
  // The selection and the caret span the text's line (a text's size is its line height), centred
  // as the text is, and stay 1 and 2 units inside a field lower than the line.
  const float lineTop = mBounds.MH() - 0.5f * mText.mSize;
  const float lineBottom = mBounds.MH() + 0.5f * mText.mSize;
  if (GetSelectionEnd() > GetSelectionStart())
  {
    const float x0 = left + PrefixWidth(&s, static_cast<size_t>(GetSelectionStart()));
    const float x1 = left + PrefixWidth(&s, static_cast<size_t>(GetSelectionEnd()));
    g.FillRect(IColor(255, 160, 190, 240),
               IRECT(x0, std::max(lineTop, mBounds.T + 1.f), x1, std::min(lineBottom, mBounds.B - 1.f)));
  }
  g.DrawText(shown, GetString().c_str(), IRECT(left, mBounds.T, mBounds.R, mBounds.B));
  const float caret = GetCaretX();
  g.DrawLine(mText.mTextEntryFGColor, caret, std::max(lineTop, mBounds.T + 2.f), caret,
             std::min(lineBottom, mBounds.B - 2.f));
  g.PathClipRegion();
}

} // namespace iplug::igraphics
