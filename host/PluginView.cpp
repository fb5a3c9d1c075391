/*
 * Drives the plug-in's GUI object for the host. Create gets the GUI create procedure from the
 * module's class factory, makes the object and connects it to the instance's effect parameters.
 * The other methods forward to that object and turn its answers into checked numbers or error
 * texts. A view is opened either offscreen, then drawn into an RGBA buffer by Draw, or as an X11
 * window, then ticked by Wake and polled by CloseRequested. Every method but the destructor and
 * Create dereferences mGui, so each needs Create to have made the GUI object.
 */
#include "host/PluginView.h"

#include "aax/AAX_IEffectGUI.h"
#include "host/PluginInstance.h"
#include "host/PluginModule.h"

#include <cmath>

PluginView::~PluginView()
{
  if (!mGui)
    return;
  // mInitialized is set once Initialize was called, even if it failed, so a half-connected editor
  // is still uninitialised before release.
  if (mInitialized)
    mGui->Uninitialize(); // closes an open view
  mGui->Release();
}

bool PluginView::Create(const PluginModule& module, const std::string& effectID, PluginInstance& instance,
                        std::string& error)
{
  const auto create = reinterpret_cast<AAX_CCreateEffectGUIProc>(
      module.ClassFactory(effectID, AAX_eProcPtrID_Create_EffectGUI));
  if (!create)
  {
    error = "effect " + effectID + " has no editor";
    return false;
  }
  mGui = create();
  if (!mGui)
  {
    error = "effect " + effectID + " could not create its editor";
    return false;
  }
  const AAX_Result result = mGui->Initialize(&instance.Effect());
  // Set before the result is checked, so the destructor undoes an Initialize that returned an
  // error too.
  mInitialized = true;
  if (result != AAX_SUCCESS)
  {
    error =
        "the editor of effect " + effectID + " failed to initialise (error " + std::to_string(result) + ")";
    return false;
  }
  return true;
}

bool PluginView::Size(int& width, int& height, std::string& error) const
{
  float w = 0.f;
  float h = 0.f;
  // Written as !(w >= 1) so that a NaN size is refused along with sizes under one point; 0.4 is
  // refused, 1.0 passes, anything above 100000 is refused.
  if (mGui->GetViewSize(&w, &h) != AAX_SUCCESS || !(w >= 1.f) || !(h >= 1.f) || w > 1e5f || h > 1e5f)
  {
    error = "the plug-in tells no usable size of its editor";
    return false;
  }
  // lround rounds halves away from zero: a width of 799.5 becomes 800.
  width = static_cast<int>(std::lround(w));
  height = static_cast<int>(std::lround(h));
  return true;
}

bool PluginView::Scale(float& scale, std::string& error) const
{
  float s = 0.f;
  // !(s > 0) also refuses NaN; a scale of 0 or above 1000 counts as unusable.
  if (mGui->GetViewScale(&s) != AAX_SUCCESS || !(s > 0.f) || s > 1e3f)
  {
    error = "the plug-in tells no usable draw scale of its editor";
    return false;
  }
  scale = s;
  return true;
}

bool PluginView::OpenOffscreen(float scale, std::string& error)
{
  AAX_SViewContainer container;
  container.mType = AAX_eViewContainer_Type_Offscreen;
  container.mDrawScale = scale;
  const AAX_Result result = mGui->CreateViewContainer(&container);
  if (result != AAX_SUCCESS)
  {
    error = "the plug-in could not open its editor off the screen (error " + std::to_string(result) + ")";
    return false;
  }
  return true;
}

bool PluginView::OpenWindow(std::string& error)
{
  AAX_SViewContainer container;
  container.mType = AAX_eViewContainer_Type_X11Window;
  container.mNativeParent = nullptr;
  if (mGui->CreateViewContainer(&container) != AAX_SUCCESS)
  {
    error = "the plug-in could not open its editor's window (is DISPLAY set to a running X server?)";
    return false;
  }
  return true;
}

void PluginView::Close() { mGui->DeleteViewContainer(); }

void PluginView::Wake() { mGui->TimerWakeup(); }

bool PluginView::CloseRequested() const
{
  AAX_CBoolean requested = 0;
  // A failed query counts as no request.
  return mGui->GetViewCloseRequested(&requested) == AAX_SUCCESS && requested != 0;
}

bool PluginView::Draw(int width, int height, std::vector<unsigned char>& rgba, std::string& error)
{
  // The buffer is resized and zeroed before each draw, with rows packed back to back: 800 x 600
  // gives 1,920,000 bytes and a stride of 3200.
  rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  AAX_SOffscreenImage image;
  image.mPixels = rgba.data();
  image.mWidth = width;
  image.mHeight = height;
  image.mStride = width * 4;
  const AAX_Result result = mGui->DrawOffscreen(&image);
  if (result != AAX_SUCCESS)
  {
    error = "the plug-in could not draw its editor (error " + std::to_string(result) + ")";
    return false;
  }
  return true;
}
