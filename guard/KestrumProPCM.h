#pragma once

// The guard library: its load-time start, the Darwin observers, and the replacements it puts
// on the methods of the process it is loaded into.
//
// Loaded into the home screen, the Settings application, the Camera application and every
// other application, it caches the settings (KestrumProAppDelegatePCM), works out which of
// Photos, Camera and Mail the owner has locked, and then replaces by process:
//
//   home screen   viewDidAppear:, presentViewController:animated:completion: of
//                 UIViewController, setThumbnailImage: of PLCameraImageWellView (the camera
//                 set), and later the camera page's resume and swipe set-up
//   Settings      refreshCellContentsWithSpecifier: of PSTableCell, and later loadView of the
//                 Camera Roll album's class
//   Camera        the camera set
//   any other     setupFetchRequest of PLFetchingAlbum where that class is loaded, else
//                 presentViewController:animated:completion: of UIViewController
//
// Each replacement does its own work and then calls the implementation it replaced with the
// same arguments (the camera's thumbnail excepted: guarded, the icon goes in its place). The
// replacements test the in-memory lock flags first, so with nothing locked they never touch
// the file system.

#include <string>
#include <vector>

namespace kestrum {

class KestrumProPCM {
public:
    KestrumProPCM() = delete;

    // The library file's name on the device, and the name it is registered under.
    static constexpr const char* libraryName = "KestrumProPCM.dylib";
    // Tag of the icon put over a guarded Camera Roll row in Settings.
    static constexpr int cameraRollBadgeTag = 69697771;
    // The home screen's, Settings' and Camera's bundle identifiers.
    static constexpr const char* springBoardIdentifier = "com.apple.springboard";
    static constexpr const char* settingsIdentifier = "com.apple.Preferences";
    static constexpr const char* cameraIdentifier = "com.apple.camera";
    static constexpr const char* photosIdentifier = "com.apple.mobileslideshow";
    static constexpr const char* mailIdentifier = "com.apple.mobilemail";

    // The replacements installed in the current process so far, as "Class selector", in the
    // order they were installed.
    static std::vector<std::string> installedReplacements();

    // --- Module state of the current process, for the guard's own classes and for tests ---
    static bool isPhotosLocked();
    static bool isCameraLocked();
    static bool isMailLocked();
    // IsPhotosLocked, the enable flag file and no delay flag: what every photo hook tests.
    static bool photoGuardActive();

    // --- Start and observers ---
    static void ReloadPhotosOrCameraLocked();
    static void remoteReloadPhotoAndCamera();
    static void pleaseKillTheCamera();
};

// The library's load-time constructor: runs once in every process the library is loaded into.
void KestrumProPCM_initializer();

} // namespace kestrum
