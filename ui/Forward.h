#pragma once

namespace ui {

class ActionSheet;
class ActionSheetDelegate;
class AlertView;
class AlertViewDelegate;
class Animation;
class Application;
class BarButtonItem;
class Button;
class Control;
class DeviceInfo;
class Driver;
class Image;
class ImagePickerController;
class ImageView;
class Keyboard;
class Label;
class ModalPanel;
class NavigationBar;
class NavigationButton;
class NavigationController;
class NavigationItem;
class PhotoGridView;
class ProgressHUD;
class ProgressView;
class ScreenDump;
class ScrollView;
class Switch;
class SwipeGestureRecognizer;
class TableView;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;
class TextField;
class TextFieldDelegate;
class View;
class ViewController;
class Window;

struct IndexPath;

} // namespace ui
