/*
 * Names the module's types so headers can use pointers and references without including full
 * definitions.
 */
#pragma once

namespace prefs {

class Bundle;
class BundleInstaller;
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

struct PreferenceEntry;

} // namespace prefs
