#pragma once

// The class objects of the phone's photo library that the picture applications load, with the
// methods a library loaded into them may replace:
//
//   camera   PLCameraPageController (UIViewController), PLPhoneCameraPageController (its
//            subclass on iPhone and iPod touch), PLCameraImageWellView (UIButton) and the camera
//            album, CameraAlbumController (UINavigationController), with the albums' classes
//            (the album shows an album page); loaded by the Camera application and by the
//            home screen, whose lock screen has a camera;
//   albums   PLFetchingAlbum (NSObject) and the album page, AlbumViewController
//            (UIViewController); loaded by Photos and by applications that show albums.
//
// A class exists in a process only once registered there, so code finds out whether the photo
// library's albums are loaded by asking for "PLFetchingAlbum".

#include <string_view>

namespace runtime {
class Class;
class Runtime;
} // namespace runtime

namespace apps {

// Registers the interface layer's classes and the camera's that are not loaded yet; classes
// already loaded keep their methods (a library's replacement included).
void registerCameraClasses(runtime::Runtime& runtime);
// The same for the albums' classes.
void registerAlbumClasses(runtime::Runtime& runtime);

// The named camera or album class in the current process, registering that part of the photo
// library on first use; an unknown name is a programming error (std::logic_error).
runtime::Class& cameraClass(std::string_view name);
runtime::Class& albumClass(std::string_view name);

} // namespace apps
