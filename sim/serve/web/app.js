// The served phone's page: shows the screen, sends the person's clicks and keys as actions, and
// refreshes the screen and the panels whenever the server says that something changed.
"use strict";

const token = new URLSearchParams(location.search).get("token") || "";
const $ = (id) => document.getElementById(id);
let shownChange = -1;

function withToken(path, extra = "") {
  return `${path}?token=${encodeURIComponent(token)}${extra}`;
}

async function request(path, options = {}) {
  const headers = Object.assign({ "X-Kestrum-Token": token }, options.headers || {});
  const response = await fetch(path, Object.assign({}, options, { headers }));
  const type = response.headers.get("Content-Type") || "";
  const body = type.startsWith("application/json") ? await response.json() : await response.text();
  if (!response.ok && !(body && body.errors !== undefined))
    throw new Error((body && body.error) || `${response.status} ${response.statusText}`);
  return body;
}

// Actions go one after the other, in the order the person made them. The page's body says how
// many are still under way (data-pending), for a person's tools and for tests to wait on.
let queue = Promise.resolve();
let pending = 0;
function setPending(change) {
  pending += change;
  document.body.dataset.pending = String(pending);
  $("working").hidden = pending === 0;
}
function act(path, body, isText = false) {
  setPending(1);
  const run = async () => {
    const played = await request(path, {
      method: "POST",
      headers: { "Content-Type": isText ? "text/plain" : "application/json" },
      body: isText ? body : JSON.stringify(body),
    });
    return played;
  };
  const next = queue.then(run);
  queue = next.catch(() => {});
  next.then(
    (played) => {
      if (path !== "/api/script") $("messages").textContent = played.errors || "";
    },
    (error) => { $("messages").textContent = String(error.message || error); }
  ).finally(() => setPending(-1));
  return next;
}

// The point of the phone's screen under the mouse, in points.
function screenPoint(event) {
  const image = $("screen");
  const box = image.getBoundingClientRect();
  const width = image.naturalWidth ? image.naturalWidth / 2 : 320;
  const height = image.naturalHeight ? image.naturalHeight / 2 : 568;
  return {
    x: ((event.clientX - box.left) / box.width) * width,
    y: ((event.clientY - box.top) / box.height) * height,
  };
}

// A press and release in one place is a tap; moved further, it is a drag with the time it took
// (quick ones swipe, slow ones scroll), as a finger on the phone.
const tapSlop = 6; // points a tap may move
let pressed = null;
$("screen").addEventListener("pointerdown", (event) => {
  if (event.button !== 0) return;
  $("screen").setPointerCapture(event.pointerId);
  pressed = { at: screenPoint(event), time: performance.now() };
});
$("screen").addEventListener("pointerup", (event) => {
  if (!pressed) return;
  const from = pressed.at;
  const to = screenPoint(event);
  const seconds = (performance.now() - pressed.time) / 1000;
  pressed = null;
  if (Math.hypot(to.x - from.x, to.y - from.y) < tapSlop) act("/api/tap", from);
  else act("/api/drag", { x1: from.x, y1: from.y, x2: to.x, y2: to.y, seconds });
});
$("screen").addEventListener("pointercancel", () => { pressed = null; });

// The wheel scrolls: its turns, gathered until it rests, are one slow drag the other way.
let wheel = null;
$("screen").addEventListener("wheel", (event) => {
  event.preventDefault();
  const unit = event.deltaMode === 1 ? 16 : event.deltaMode === 2 ? 400 : 1;
  if (!wheel) {
    // Under way from the first turn, so what comes next waits for the scrolling.
    setPending(1);
    wheel = { at: screenPoint(event), dx: 0, dy: 0, timer: 0 };
  }
  wheel.dx += event.deltaX * unit;
  wheel.dy += event.deltaY * unit;
  clearTimeout(wheel.timer);
  wheel.timer = setTimeout(() => {
    const { at, dx, dy } = wheel;
    wheel = null;
    act("/api/drag", { x1: at.x, y1: at.y, x2: at.x - dx, y2: at.y - dy, seconds: 1 }).catch(() => {});
    setPending(-1);
  }, 150);
}, { passive: false });

// The home button: a second press soon after the first is a double press, the app switcher. The
// first counts as under way while the page waits to see whether a second comes.
let homePressed = 0;
$("home").addEventListener("click", () => {
  if (homePressed) {
    clearTimeout(homePressed);
    homePressed = 0;
    act("/api/press", { button: "switcher" }).catch(() => {});
    setPending(-1);
    return;
  }
  setPending(1);
  homePressed = setTimeout(() => {
    homePressed = 0;
    act("/api/press", { button: "home" }).catch(() => {});
    setPending(-1);
  }, 350);
});
$("sleep-wake").addEventListener("click", () => act("/api/press", { button: "sleep-wake" }));
$("wait").addEventListener("click", () => act("/api/press", { button: "wait" }));

document.addEventListener("keydown", (event) => {
  const target = event.target;
  if (target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement ||
      target instanceof HTMLSelectElement || event.ctrlKey || event.metaKey || event.altKey)
    return;
  if (event.key === "Backspace") act("/api/press", { button: "backspace" });
  else if (event.key === "Enter") act("/api/press", { button: "return" });
  else if (event.key.length === 1 || [...event.key].length === 1) act("/api/type", { text: event.key });
  else return;
  event.preventDefault();
});

// The keyboard under the phone, while a field has the keyboard: letters or a number pad, as the
// field asks. Its keys are the same actions as typing.
const layouts = {
  text: ["1234567890", "qwertyuiop", "asdfghjkl", "⇧zxcvbnm⌫", [" ", "return"]],
  numbers: ["123", "456", "789", ["0", "⌫"]], // a number pad has no return key
};
let keyboardShown = "";
let shifted = false;
function pressKey(key) {
  if (key === "⌫") return act("/api/press", { button: "backspace" });
  if (key === "return") return act("/api/press", { button: "return" });
  if (key === "⇧") {
    shifted = !shifted;
    return showKeyboard(keyboardShown, true);
  }
  act("/api/type", { text: shifted ? key.toUpperCase() : key });
  if (shifted) {
    shifted = false;
    showKeyboard(keyboardShown, true);
  }
}
function showKeyboard(kind, again = false) {
  const board = $("keyboard");
  if (kind === keyboardShown && !again) return;
  keyboardShown = kind;
  board.hidden = !kind;
  board.dataset.kind = kind || "";
  board.replaceChildren(...(layouts[kind] || []).map((row) => {
    const line = document.createElement("div");
    line.append(...[...row].map((key) => {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.key = key;
      button.textContent = key === " " ? "space" : shifted && key.length === 1 ? key.toUpperCase() : key;
      if (key === " " || key === "return") button.className = "wide";
      button.addEventListener("click", () => pressKey(key));
      return button;
    }));
    return line;
  }));
}

$("record").addEventListener("change", () => act("/api/record", { on: $("record").checked }));
$("new-recording").addEventListener("click", () => {
  $("record").checked = true;
  act("/api/record", { on: true, new: true });
});
$("expect").addEventListener("click", async () => {
  try {
    const added = await act("/api/record/expect", {});
    $("messages").textContent = "Added to the recording:\n" + added.lines.join("\n");
  } catch (error) {
    $("messages").textContent = String(error.message || error);
  }
});
$("recording").href = withToken("/api/recording");
$("picture").href = withToken("/screen.png", "&download=1");

$("play").addEventListener("click", async () => {
  $("script-result").textContent = "Playing…";
  try {
    const played = await act("/api/script", $("script").value, true);
    $("script-result").textContent = (played.output || "") + (played.errors || "");
  } catch (error) {
    $("script-result").textContent = String(error.message || error);
  }
});

$("new-phone").addEventListener("click", async () => {
  try {
    await act("/api/new-phone", { model: $("model").value, version: $("version").value });
    $("record").checked = false;
    $("messages").textContent = "";
  } catch (error) {
    $("messages").textContent = String(error.message || error);
  }
});

$("show-passwords").addEventListener("change", refreshPanels);

function showPanels(panels) {
  const settings = panels.settings;
  let text = settings.state === "present" ? JSON.stringify(settings.record, null, 2)
    : settings.state === "absent" ? "(there is no settings file)"
    : `(the settings file cannot be read: ${settings.problem || ""})`;
  $("settings").textContent = text;
  const posts = $("posts");
  posts.replaceChildren(...panels.posts.map((post) => {
    const item = document.createElement("li");
    item.textContent = post.name + " ";
    const detail = document.createElement("span");
    detail.textContent = `(${post.process || "outside"}, ${post.time.toFixed(2)} s)`;
    item.append(detail);
    return item;
  }));
  $("log").textContent = panels.log.join("\n");
  const phone = panels.phone;
  $("record").checked = panels.recording.on;
  showKeyboard(phone.keyboard);
  $("status").textContent =
    `${phone.model} ${phone.version} · ${phone.front || "nothing"} in front` +
    `${phone.locked ? " · locked" : ""} · clock ${phone.clock.toFixed(1)} s`;
}

async function refreshPanels() {
  const shown = $("show-passwords").checked ? "&passwords=shown" : "";
  showPanels(await request(withToken("/api/panels", shown)));
}

function showScreen(change) {
  return new Promise((resolve) => {
    const image = $("screen");
    // The same picture asked for again would not load again.
    if (image.dataset.change === String(change)) return resolve();
    image.onload = image.onerror = () => {
      image.dataset.change = String(change);
      resolve();
    };
    image.src = withToken("/screen.png", `&v=${change}`);
  });
}

// Shows the change the server told of. Refreshes never overlap: a change told during one is shown
// by the next, so the picture and the panels always end at the latest.
let toldChange = -1;
let refreshing = null;
async function showLatest() {
  if (refreshing) return refreshing;
  refreshing = (async () => {
    while (toldChange !== shownChange) {
      const change = toldChange;
      try {
        await Promise.all([showScreen(change), refreshPanels()]);
        // Counted as shown only once it is, so a failed refresh is tried again.
        shownChange = change;
        document.body.dataset.change = String(change);
      } catch (error) {
        $("status").textContent = `The server does not answer (${error.message || error}).`;
        await new Promise((resolve) => setTimeout(resolve, 1000));
      }
    }
  })().finally(() => { refreshing = null; });
  return refreshing;
}
function told(change) {
  toldChange = change;
  showLatest();
}

// Follows the server's update stream; the server runs the phone's clock with real time only
// while a stream is open. A stream refused (the server allows only so many) is asked again later.
function followStream(onChange) {
  const source = new EventSource(withToken("/api/events"));
  source.onmessage = (event) => onChange(JSON.parse(event.data).change);
  source.onerror = () => {
    if (source.readyState !== EventSource.CLOSED) return; // it reconnects by itself
    $("status").textContent = "The server does not send updates now; asking again in 5 s.";
    setTimeout(() => followStream(onChange), 5000);
  };
}

// A browser opens only six connections to one server, and a stream holds one for good: so the
// tabs of one browser share one stream. The tab holding the lock follows it and passes every
// change on to the others; when that tab closes, the lock and the stream pass to another.
function follow() {
  if (!navigator.locks || !window.BroadcastChannel) return followStream(told);
  const name = `kestrum-updates-${token}`;
  const channel = new BroadcastChannel(name);
  channel.onmessage = (event) => told(event.data);
  navigator.locks.request(name, () => new Promise(() => {
    document.body.dataset.follows = "stream";
    followStream((change) => {
      channel.postMessage(change);
      told(change);
    });
  }));
}

document.body.dataset.pending = "0";
// The page shows the phone at once, whichever tab follows the stream.
request(withToken("/api/panels")).then((panels) => told(panels.change), () => {});
follow();
