#pragma once

#include <string>
#include <vector>

class AAX_IEffectGUI;
class PluginInstance;
class PluginModule;

// The plug-in's user interface as the host drives it: the GUI object made through the effect's GUI
// create procedure and connected to an instance, with at most one view open. The instance outlives
// the view. [host user-interface thread: every call, and the destruction]
class PluginView
{
public:
  PluginView() = default;
  // Closes the view, disconnects and releases the GUI.
  ~PluginView();

  PluginView(const PluginView&) = delete;
  PluginView& operator=(const PluginView&) = delete;

  // Makes the GUI of the effect and connects it to the instance.
  bool Create(const PluginModule& module, const std::string& effectID, PluginInstance& instance,
              std::string& error);

  // The view's size: in points for a window, in pixels for an offscreen view; with no view open,
  // the editor's size at draw scale 1.
  bool Size(int& width, int& height, std::string& error) const;

  // The open view's draw scale as the plug-in applied it (it keeps the scale within limits of its
  // own); 1 with no view open.
  bool Scale(float& scale, std::string& error) const;

  // Opens the editor without a window at the draw scale, to be drawn with Draw.
  bool OpenOffscreen(float scale, std::string& error);
  // Opens the editor in a top-level X11 window on $DISPLAY.
  bool OpenWindow(std::string& error);
  void Close();

  // One tick of the host's user-interface loop: the plug-in's timers, and the window's events and
  // redrawing. Call about every 10 ms.
  void Wake();
  // The user asked to close the window.
  bool CloseRequested() const;

  // Draws the offscreen view into rgba: width x height pixels, 4 bytes each (red, green, blue, alpha).
  bool Draw(int width, int height, std::vector<unsigned char>& rgba, std::string& error);

private:
  AAX_IEffectGUI* mGui = nullptr;
  bool mInitialized = false;
};
