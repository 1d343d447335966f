#pragma once

namespace runtime {

class Class;
class Method;
class Object;
class Runtime;

} // namespace runtime
