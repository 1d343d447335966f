#pragma once

namespace device {

class DarwinNotificationCenter;
class Device;
class FileSystem;
class NotificationCenter;
class NotificationName;
class Process;
class RealTimePump;
class RunLoop;
class Subscription;
class Timer;
class TimerQueue;
struct DeviceConfig;
struct Notification;
struct PostRecord;

} // namespace device
