#pragma once

namespace prefs {

class Bundle;
class BundleLoader;
class BundleRegistry;
class ControllerFactory;
class ListController;
class ListDriver;
class SetupController;
class Specifier;
class SpecifierList;
class TableCell;
class ViewController;

} // namespace prefs
