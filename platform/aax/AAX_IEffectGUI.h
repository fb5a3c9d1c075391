#pragma once

#include "aax/AAX.h"
#include "aax/CACFUnknown.h"

class AAX_IEffectParameters;

// The kinds of view a host can ask a GUI for.
enum AAX_EViewContainer_Type : std::int32_t
{
  // An X11 window: a child of the host's window, or a top-level window of the plug-in's own.
  AAX_eViewContainer_Type_X11Window = 1,
  // No window: the view exists off the screen and draws itself into the host's images on request.
  AAX_eViewContainer_Type_Offscreen = 2
};

// Where the host wants the view (CreateViewContainer).
struct AAX_SViewContainer
{
  AAX_EViewContainer_Type mType = AAX_eViewContainer_Type_X11Window;
  // X11 window: the host's parent window (its X window id cast to a pointer), or null for a
  // top-level window, whose close button the host learns of through GetViewCloseRequested.
  void* mNativeParent = nullptr;
  // Offscreen: the draw scale the view is made at (1: one pixel per point). The view keeps it within
  // its own limits; GetViewSize tells the size it took.
  float mDrawScale = 1.f;
};

// A host-owned image that an offscreen view draws into (DrawOffscreen): mWidth x mHeight pixels,
// mStride bytes from the start of one row to the next (at least 4 * mWidth), each pixel 4 bytes in
// the order red, green, blue, alpha, 8 bits each, the colour not premultiplied by the alpha.
struct AAX_SOffscreenImage
{
  unsigned char* mPixels = nullptr;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  std::int32_t mStride = 0;
};

// The user interface of one plug-in instance as the host drives it. Made by the effect's GUI create
// procedure (AAX_eProcPtrID_Create_EffectGUI) with one reference; the host releases it after
// Uninitialize. Every call runs on the host's user-interface thread, the thread that also calls
// TimerWakeup; the instance's audio keeps running on the audio thread meanwhile.
class AAX_IEffectGUI : public CACFUnknown
{
public:
  // [once, first] Connects the GUI to its instance, which outlives it.
  virtual AAX_Result Initialize(AAX_IEffectParameters* effectParameters) = 0;
  // [once, last] Closes the view if it is open and forgets the instance.
  virtual AAX_Result Uninitialize() = 0;
  // Opens the plug-in's view in the container (a view still open is closed first). Answers
  // AAX_ERROR_NULL_OBJECT for a null container, before Initialize, or when no view could be made
  // (an X11 window without a reachable display); AAX_ERROR_INVALID_ARGUMENT for an unknown type.
  virtual AAX_Result CreateViewContainer(const AAX_SViewContainer* container) = 0;
  // Closes the view; nothing happens when none is open.
  virtual AAX_Result DeleteViewContainer() = 0;
  // The open view's size in points (for an offscreen view, points are its image's pixels); with no
  // view open, the editor's size at draw scale 1.
  virtual AAX_Result GetViewSize(float* width, float* height) const = 0;
  // The open view's draw scale as the view applied it (within its own limits, whatever the container
  // asked for); 1 with no view open.
  virtual AAX_Result GetViewScale(float* scale) const = 0;
  // [regularly, about every 10 to 20 ms] Lets the plug-in run its user-interface timers; an open X11
  // view handles its window's events and redraws there.
  virtual AAX_Result TimerWakeup() = 0;
  // [offscreen view] Draws the whole view into the image now: the view's top-left pixel at the
  // image's, cut to the image; image pixels beyond the view become transparent. Answers
  // AAX_ERROR_NULL_OBJECT for a null image or pixels, AAX_ERROR_INVALID_ARGUMENT for an empty image,
  // a stride below 4 * width, or when no offscreen view is open.
  virtual AAX_Result DrawOffscreen(const AAX_SOffscreenImage* image) = 0;
  // *requested is 1 once the user asked to close the view's top-level window (its close button);
  // the host decides, normally by DeleteViewContainer. Always 0 for other views.
  virtual AAX_Result GetViewCloseRequested(AAX_CBoolean* requested) const = 0;
};

// AAX_eProcPtrID_Create_EffectGUI: makes one new GUI, reference count 1, or null.
using AAX_CCreateEffectGUIProc = AAX_IEffectGUI* (*)();
