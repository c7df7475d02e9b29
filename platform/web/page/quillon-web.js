// quillon-web.js: the page's half of the web back end (platform/web/*.cpp
// call it through EM_JS). It owns the canvas, the "GO FULL SCREEN?" dialog,
// the key state and the queue of input events, the Web Audio output and the
// page's notices. Loaded by index.html before quillon.js.
//
// Display: the program's frame goes into the 800 x 600 canvas #screen, which
// lies invisible over #view and takes the pointer and the fingers; #view is
// drawn at the device's own pixel size by area: the frame enlarged to the
// next whole factor without smoothing, then reduced to the view's size with
// smoothing (one pass when the factor is exact, one reduction when the view
// is smaller than the frame), so every frame pixel covers its share and no
// column or row is dropped.
//
// Touch: a finger on the text pane drags the text with it and a flick glides
// on, slowing by one pixel a frame as the keys' speed does; the page's script
// moves the text by holding the Up and Down keys for it, frame by frame
// (steer). Everywhere else a finger acts as the mouse's left button.
//
// Screen readers: the shown page's text is copied from the program's memory
// (quillon_page_row, CP437) into #page-text as Unicode, announced when the
// page changes; the eleven buttons of #menu press F1 to F11.
//
// Input: the page's events are queued in the order they happen as window
// messages named as the program names them ("WM_KEYDOWN"), keys likewise
// ("UP" for VK_UP, "F5", "A"), and mouse positions in frame pixels (0..799,
// 0..599, whatever the canvas's size on the page); nextEvent hands each over
// as [message, wparam, x, y] in the numbers the program gave (numbers, filled
// by platform/web/window.cpp before it takes the first event). The program
// keeps the key state. The viewer's keys are taken from the browser (no help
// page, no reload, no scrolling); the wheel over the canvas scrolls the
// viewer, not the page (WM_MOUSEWHEEL); Alt+Enter switches the page's full
// screen on and off.
//
// Audio: one looping buffer of the player's (16 blocks of 1024 frames,
// 16-bit stereo at 44,100 Hz) in the program's memory. The audio node asks for
// chunks as it plays; each chunk is taken at the play position, which then
// advances; the player's thread polls that position. A browser that will not
// run its audio at 44,100 Hz gets the frames resampled to its own rate
// (QuillonStream), so the music keeps its pitch and its tempo. A test may set
// QuillonWeb.captureFrames before the music starts to keep the first frames
// handed to Web Audio of each start (QuillonWeb.captured, one Int16Array per
// start, interleaved left and right).
"use strict";

// The frames on their way to the speakers: a queue of Float32 chunks (left and
// right pairs at 44,100 Hz) played out at the audio context's rate by linear
// interpolation between neighbouring frames; at 44,100 Hz every frame comes
// out as it went in, one frame late. The audio worklet runs its own copy (its
// source is sent along), the script-processor path this one.
//   s = new QuillonStream(rate); s.push(chunk); used = s.render(left, right);
// render fills both arrays, with silence where the queue runs dry, and returns
// the frames it took from the queue; wanted(n) is how many more frames the
// queue needs before n output frames can be rendered.
class QuillonStream {
  constructor(rate) {
    this.step = 44100 / rate;
    this.flush();
  }
  flush() {
    this.chunks = []; this.at = 0; this.queued = 0;
    this.frac = 1; this.al = 0; this.ar = 0; this.bl = 0; this.br = 0;
  }
  push(chunk) {
    this.chunks.push(chunk);
    this.queued += chunk.length >> 1;
  }
  wanted(n) {
    return Math.max(0, Math.floor(this.frac + (n - 1) * this.step) - this.queued);
  }
  render(l, r) {
    const n = l.length, step = this.step;
    let used = 0, i = 0;
    for (; i < n; i++) {
      while (this.frac >= 1) {
        if (!this.chunks.length) break;
        const c = this.chunks[0];
        this.al = this.bl; this.ar = this.br;
        this.bl = c[this.at]; this.br = c[this.at + 1];
        this.frac -= 1;
        used++;
        if ((this.at += 2) >= c.length) { this.chunks.shift(); this.at = 0; }
      }
      if (this.frac >= 1) break;
      const f = this.frac;
      l[i] = this.al + (this.bl - this.al) * f;
      r[i] = this.ar + (this.br - this.ar) * f;
      this.frac += step;
    }
    for (; i < n; i++) { l[i] = 0; r[i] = 0; }
    this.queued -= used;
    return used;
  }
}

var QuillonWeb = (function () {
  var W = 800, H = 600;
  var FRAMES_PER_CHUNK = 1024, FRAMES_AHEAD = 4096;

  var q = {
    answer: 0, captureFrames: 0, captured: [], handedBytes: 0, frames: 0, audioKind: "", numbers: {},
  };
  var canvas = null, ctx2d = null, image = null, imageBuffer = null, imagePtr = -1;
  var view = null, viewCtx = null, stage = null, stageCtx = null, factor = 1;
  var events = [];
  var dialogOpen = false;

  function $(id) { return document.getElementById(id); }

  q.notice = function (text) {
    var n = $("notice");
    if (!n) return;
    n.textContent = text;
    n.hidden = false;
  };

  // --- the canvas ---

  // The frame's place on a w x h output: aspect kept, and the whole factor of
  // the enlargement before the reduction (platform/common/placement.h).
  function place(w, h) {
    var pw, ph;
    if (w * H <= h * W) { pw = w; ph = Math.floor((w * H + W / 2) / W); }
    else { ph = h; pw = Math.floor((h * W + H / 2) / H); }
    return { w: Math.max(1, pw), h: Math.max(1, ph), factor: Math.max(1, Math.ceil(pw / W), Math.ceil(ph / H)) };
  }
  q.place = place;

  // The view at the device's pixel size, as large as the page allows.
  function fit() {
    if (!canvas || !view) return;
    var box = $("stage");
    var dpr = window.devicePixelRatio || 1;
    var w = box.clientWidth || window.innerWidth, h = box.clientHeight || window.innerHeight;
    var p = place(Math.floor(w * dpr), Math.floor(h * dpr));
    if (view.width !== p.w || view.height !== p.h) { view.width = p.w; view.height = p.h; }
    factor = p.factor;
    whole = true;
    $("frame").style.width = view.style.width = p.w / dpr + "px";
    $("frame").style.height = view.style.height = p.h / dpr + "px";
    paint();
  }

  // #screen onto #view, by area: only the band of rows that changed since
  // the last frame (rows top to bottom - 1 of the frame; all of it after a
  // resize), drawn with the same mapping as the whole picture, so the view is
  // the same as if it were drawn whole.
  var lastFrame = null, whole = true;
  function paint(top, bottom) {
    if (!viewCtx || canvas.hidden) return;
    if (whole || top === undefined) { top = 0; bottom = H; whole = false; }
    if (top >= bottom) return;
    top = Math.max(0, top - 1);
    bottom = Math.min(H, bottom + 1);
    var vw = view.width, vh = view.height, sw = W * factor, sh = H * factor, rows = bottom - top;
    if (vw === sw && vh === sh) {
      viewCtx.imageSmoothingEnabled = false;
      viewCtx.drawImage(canvas, 0, top, W, rows, 0, top * factor, vw, rows * factor);
      return;
    }
    var from = canvas;
    if (factor > 1) {
      if (!stage) { stage = document.createElement("canvas"); stageCtx = stage.getContext("2d"); }
      if (stage.width !== sw || stage.height !== sh) { stage.width = sw; stage.height = sh; top = 0; rows = H; bottom = H; }
      stageCtx.imageSmoothingEnabled = false;
      stageCtx.drawImage(canvas, 0, top, W, rows, 0, top * factor, sw, rows * factor);
      from = stage;
    }
    var vy0 = Math.max(0, Math.floor((top * vh) / H) - 1), vy1 = Math.min(vh, Math.ceil((bottom * vh) / H) + 1);
    viewCtx.imageSmoothingEnabled = true;
    // Below half size a plain linear reduction would skip pixels.
    viewCtx.imageSmoothingQuality = vw * 2 < sw ? "high" : "low";
    var fh = from.height;
    viewCtx.drawImage(from, 0, (vy0 * fh) / vh, from.width, ((vy1 - vy0) * fh) / vh, 0, vy0, vw, vy1 - vy0);
  }

  // The rows of the frame at ptr that differ from the last one, [top, bottom).
  function changedRows(ptr) {
    var now = new Uint32Array(HEAPU8.buffer, ptr, W * H);
    if (!lastFrame) { lastFrame = new Uint32Array(W * H); lastFrame.set(now); return [0, H]; }
    var top = 0, bottom = H, i;
    for (; top < H; top++) {
      for (i = top * W; i < top * W + W && now[i] === lastFrame[i]; i++);
      if (i < top * W + W) break;
    }
    if (top === H) return [0, 0];
    for (; bottom > top; bottom--) {
      for (i = (bottom - 1) * W; i < bottom * W && now[i] === lastFrame[i]; i++);
      if (i < bottom * W) break;
    }
    lastFrame.set(now.subarray(top * W, bottom * W), top * W);
    return [top, bottom];
  }

  q.hasCanvas = function () {
    canvas = $("screen");
    if (!canvas || !canvas.getContext) return false;
    ctx2d = canvas.getContext("2d");
    view = $("view");
    viewCtx = view && view.getContext ? view.getContext("2d", { alpha: false }) : null;
    if (!ctx2d || !viewCtx) return false;
    canvas.width = W;
    canvas.height = H;
    fit();
    return true;
  };

  q.showCanvas = function (show) {
    if (canvas) canvas.hidden = !show;
    if (view) view.hidden = !show;
    whole = true;
    fit();
  };

  q.showCursor = function (show) {
    if (canvas) canvas.style.cursor = show ? "default" : "none";
  };

  q.present = function (ptr, width, height) {
    if (!ctx2d) return;
    // An ImageData over the program's memory; made again when memory grows.
    if (!image || imageBuffer !== HEAPU8.buffer || imagePtr !== ptr) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, ptr, width * height * 4), width, height);
      imageBuffer = HEAPU8.buffer;
      imagePtr = ptr;
    }
    var band = changedRows(ptr);
    ctx2d.putImageData(image, 0, 0);
    paint(band[0], band[1]);
    q.frames++;
    steer();
    readPage();
  };

  q.closed = function () {
    q.audioClose();
    if (q.context && q.context.close) q.context.close();
    q.context = null;
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function () {});
    if (canvas) canvas.hidden = true;
    if (view) view.hidden = true;
    $("closed").hidden = false;
    q.isClosed = true;
  };

  // --- input ---

  // The key of a key event as the program names it: "ESCAPE" for VK_ESCAPE,
  // "F1" to "F12", a letter or a digit; null for keys it has no name for.
  function keyName(e) {
    var c = e.code || "";
    var named = {
      Escape: "ESCAPE", End: "END", Home: "HOME", ArrowLeft: "LEFT", ArrowUp: "UP", ArrowRight: "RIGHT",
      ArrowDown: "DOWN", PageUp: "PRIOR", PageDown: "NEXT", Enter: "RETURN", NumpadEnter: "RETURN", Space: "SPACE",
    };
    if (named[c]) return named[c];
    var m = /^F([0-9]+)$/.exec(c);
    if (m && +m[1] >= 1 && +m[1] <= 12) return c;
    m = /^(?:Key|Digit)([A-Z0-9])$/.exec(c);
    return m ? m[1] : null;
  }

  // The virtual key of a key name: letters and digits are their own codes,
  // the function keys follow on from F1.
  function virtualKey(name) {
    if (name.length === 1) return name.charCodeAt(0);
    var f = /^F([0-9]+)$/.exec(name);
    if (f) return q.numbers.VK_F1 + (+f[1] - 1);
    return q.numbers["VK_" + name] | 0;
  }

  // Keys the viewer takes from the browser.
  var TAKEN = { ESCAPE: 1, SPACE: 1, PRIOR: 1, NEXT: 1, END: 1, HOME: 1, LEFT: 1, UP: 1, RIGHT: 1, DOWN: 1 };
  function taken(name) { return TAKEN[name] === 1 || /^F[0-9]+$/.test(name); }

  // The pointer's frame pixel, [x, y].
  function framePoint(e) {
    var r = canvas.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * W / (r.width || W));
    var y = Math.floor((e.clientY - r.top) * H / (r.height || H));
    return [Math.max(0, Math.min(W - 1, x)), Math.max(0, Math.min(H - 1, y))];
  }

  function mouse(message, e) {
    var p = framePoint(e);
    events.push([message, 0, p[0], p[1]]);
  }

  // The wheel's turn in the program's steps (WHEEL_DELTA a notch, positive
  // away from the reader): a notch is 100 pixels or 3 lines of the browser's,
  // a page 11 notches (a pane of 33 rows); fractions are carried, so a
  // touch-pad's fine steps add up exactly.
  var wheelRest = 0;
  function wheelTurn(e) {
    var per = e.deltaMode === 1 ? 40 : e.deltaMode === 2 ? 1320 : 1.2;
    var units = -e.deltaY * per + wheelRest;
    var whole = units < 0 ? Math.ceil(units) : Math.floor(units);
    wheelRest = units - whole;
    return Math.max(-32768, Math.min(32767, whole));
  }

  // Alt+Enter: the page's full screen on or off, as the desktop editions
  // switch between window and full screen.
  function switchFullscreen() {
    if (document.fullscreenElement) {
      if (document.exitFullscreen) document.exitFullscreen().catch(function () {});
    } else {
      var stage = $("stage");
      if (stage.requestFullscreen) stage.requestFullscreen().catch(function () {});
    }
  }

  function onKeyDown(e) {
    if (dialogOpen) {
      if (e.key === "Enter") { e.preventDefault(); answer("IDYES"); }
      else if (e.key === "Escape") { e.preventDefault(); answer("IDNO"); }
      return;
    }
    if (e.altKey && (e.code === "Enter" || e.code === "NumpadEnter")) {
      e.preventDefault();
      if (!e.repeat) switchFullscreen();
      return;
    }
    var key = keyName(e);
    if (!key) return;
    if (taken(key)) e.preventDefault();
    events.push(["WM_KEYDOWN", key, e.repeat ? 1 : 0, 0]);
    if (q.context && q.context.state === "suspended") q.context.resume();
  }

  function onKeyUp(e) {
    var key = keyName(e);
    if (!key) return;
    if (taken(key)) e.preventDefault();
    events.push(["WM_KEYUP", key, 0, 0]);
  }

  q.nextEvent = function () {
    if (!events.length) return null;
    var e = events.shift();
    var wparam = typeof e[1] === "string" ? virtualKey(e[1]) : e[1];
    return [q.numbers[e[0]] | 0, wparam, e[2], e[3]];
  };

  function listen() {
    window.addEventListener("keydown", onKeyDown);
    window.addEventListener("keyup", onKeyUp);
    window.addEventListener("resize", fit);
    document.addEventListener("fullscreenchange", fit);
    document.addEventListener("visibilitychange", function () {
      events.push(["WM_ACTIVATEAPP", document.hidden ? 0 : 1, 0, 0]);
      // A hidden page's timers run about once a second, too seldom for the
      // player's thread to keep up: the music holds until the page is back.
      q.audioHold(document.hidden);
    });
    var c = $("screen");
    c.addEventListener("mousemove", function (e) { mouse("WM_MOUSEMOVE", e); });
    c.addEventListener("mousedown", function (e) {
      e.preventDefault();
      mouse("WM_MOUSEMOVE", e);
      if (e.button === 0) mouse("WM_LBUTTONDOWN", e);
      if (e.button === 2) mouse("WM_RBUTTONDOWN", e);
    });
    window.addEventListener("mouseup", function (e) {
      if (!canvas || canvas.hidden) return;
      if (e.button === 0) mouse("WM_LBUTTONUP", e);
      if (e.button === 2) mouse("WM_RBUTTONUP", e);
    });
    c.addEventListener("contextmenu", function (e) { e.preventDefault(); });
    c.addEventListener("wheel", function (e) {
      e.preventDefault();  // the viewer scrolls, not the page
      var turn = wheelTurn(e);
      if (!turn) return;
      var p = framePoint(e);
      events.push(["WM_MOUSEWHEEL", turn, p[0], p[1]]);
    }, { passive: false });
    c.addEventListener("touchstart", onTouchStart, { passive: false });
    c.addEventListener("touchmove", onTouchMove, { passive: false });
    c.addEventListener("touchend", onTouchEnd, { passive: false });
    c.addEventListener("touchcancel", onTouchEnd, { passive: false });
    listenReader();
  }

  // --- touch ---

  // The text pane and the scroll arrows above its right end, in frame pixels.
  var PANE = { left: 44, top: 185, right: 762, bottom: 579 };
  var ARROWS = { left: 712, top: 182, right: 756, bottom: 198 };
  var MAX_SPEED = 7, FLICK_MS = 250;
  // up: a lift held back until the program has seen the press (a tap shorter
  // than a frame would otherwise press nothing).
  var finger = { id: null, drag: false, y: 0, trail: [], downFrame: 0, up: null };
  // pending: frame pixels the text still has to move (negative: up);
  // speed: the program's scroll speed as the held keys make it; held: the
  // key held for it ("UP", "DOWN" or null); last: the direction of the last
  // step (-1 up, 1 down).
  var glide = { pending: 0, speed: 0, held: null, last: 0 };
  q.glide = glide;

  function inside(p, r) { return p[0] >= r.left && p[0] < r.right && p[1] >= r.top && p[1] < r.bottom; }

  function hold(key) {
    if (glide.held === key) return;
    if (glide.held) events.push(["WM_KEYUP", glide.held, 0, 0]);
    if (key) events.push(["WM_KEYDOWN", key, 0, 0]);
    glide.held = key;
  }

  // Once a frame: hold Up or Down while the text has far enough to go for
  // the next frame's step, as the program takes it (the speed grows by one a
  // frame to 7 while a key is held and falls back by one a frame when none
  // is, and the text moves only with a key held). A step taken whole may go
  // past the finger; the next move of the finger takes that back, and once the
  // finger is off the pane what is left of it is dropped, so the text never
  // turns back on its own.
  function steer() {
    if (finger.up && q.frames > finger.downFrame + 1) { events.push(finger.up); finger.up = null; }
    var g = glide, dir = Math.sign(g.pending);
    if (dir && dir === -g.last && !(finger.id !== null && finger.drag)) { g.pending = 0; dir = 0; }
    var next = dir ? Math.max(-MAX_SPEED, Math.min(MAX_SPEED, g.speed + dir)) : 0;
    var step = next * dir > 0 ? Math.abs(next) : 0;
    if (step > 0 && 2 * Math.abs(g.pending) >= step) {
      hold(dir < 0 ? "UP" : "DOWN");
      g.speed = next;
      g.pending -= dir * step;
      g.last = dir;
    } else {
      hold(null);
      g.speed -= Math.sign(g.speed);
      if (Math.abs(g.pending) < 0.5) g.pending = 0;
    }
  }

  // A flick's glide: the speed at release falls by one a frame to zero.
  function glideDistance(speed) {
    var s = Math.min(MAX_SPEED, Math.round(Math.abs(speed)));
    return Math.sign(speed) * s * (s - 1) / 2;
  }

  function onTouchStart(e) {
    e.preventDefault();
    if (finger.id !== null) return;
    var t = e.changedTouches[0], p = framePoint(t);
    finger.id = t.identifier;
    finger.drag = inside(p, PANE) && !inside(p, ARROWS);
    if (finger.drag) {
      glide.pending = 0;  // a finger on the text stops it
      finger.y = t.clientY;
      finger.trail = [[e.timeStamp, t.clientY]];
    } else {
      if (finger.up) events.push(finger.up);
      finger.up = null;
      finger.downFrame = q.frames;
      events.push(["WM_MOUSEMOVE", 0, p[0], p[1]], ["WM_LBUTTONDOWN", 0, p[0], p[1]]);
    }
    if (q.context && q.context.state === "suspended") q.context.resume();
  }

  function ours(e) {
    for (var i = 0; i < e.changedTouches.length; i++)
      if (e.changedTouches[i].identifier === finger.id) return e.changedTouches[i];
    return null;
  }

  function onTouchMove(e) {
    e.preventDefault();
    var t = ours(e);
    if (!t) return;
    if (finger.drag) {
      var r = canvas.getBoundingClientRect();
      glide.pending += (t.clientY - finger.y) * H / (r.height || H);
      finger.y = t.clientY;
      finger.trail.push([e.timeStamp, t.clientY]);
      while (finger.trail.length > 1 && e.timeStamp - finger.trail[0][0] > FLICK_MS) finger.trail.shift();
    } else {
      var p = framePoint(t);
      events.push(["WM_MOUSEMOVE", 0, p[0], p[1]]);
    }
  }

  function onTouchEnd(e) {
    e.preventDefault();
    var t = ours(e);
    if (!t) return;
    if (finger.drag) {
      // The finger's speed over its last moves (FLICK_MS), in frame pixels a
      // frame; a finger that rested longer than that lifts without a flick.
      var first = null, r = canvas.getBoundingClientRect();
      for (var i = 0; i < finger.trail.length && !first; i++)
        if (e.timeStamp - finger.trail[i][0] <= FLICK_MS) first = finger.trail[i];
      var ms = first ? e.timeStamp - first[0] : 0;
      if (ms > 0 && e.type === "touchend") {
        var speed = (t.clientY - first[1]) * H / (r.height || H) * (1000 / 60) / ms;
        glide.pending += glideDistance(speed);
      }
    } else {
      var p = framePoint(t);
      finger.up = ["WM_LBUTTONUP", 0, p[0], p[1]];
      if (q.frames > finger.downFrame + 1) { events.push(finger.up); finger.up = null; }
    }
    finger.id = null;
  }

  // --- the page's text for screen readers ---

  // CP437 as Unicode; the line and block characters become spaces, which
  // keeps the words apart and spares the listener the ruling.
  var CP437 = "\u0020☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼" +
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂" +
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»" +
    "                                                " +
    "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";
  q.cp437 = function (bytes) {
    var s = "";
    for (var i = 0; i < bytes.length; i++) s += CP437.charAt(bytes[i]);
    return s;
  };
  var shownRow = -1, shownRows = -1;

  function readPage() {
    if (typeof Module === "undefined" || !Module._quillon_page_rows) return;
    var rows = Module._quillon_page_rows(), first = Module._quillon_page_row(0);
    if (rows === shownRows && first === shownRow) return;
    shownRows = rows;
    shownRow = first;
    var lines = [];
    for (var i = 0; i < rows; i++) {
      var at = Module._quillon_page_row(i), n = Module._quillon_page_row_length(i);
      lines.push(at ? q.cp437(HEAPU8.subarray(at, at + n)).replace(/\s+$/, "") : "");
    }
    $("page-text").textContent = lines.join("\n").replace(/^\n+|\n+$/g, "");
  }

  function listenReader() {
    var buttons = document.querySelectorAll("#menu button");
    for (var i = 0; i < buttons.length; i++) {
      buttons[i].addEventListener("click", function (e) {
        var key = e.currentTarget.getAttribute("data-key");
        events.push(["WM_KEYDOWN", key, 0, 0], ["WM_KEYUP", key, 0, 0]);
      });
    }
  }

  // --- the question ---

  // id: "IDYES" or "IDNO".
  function answer(id) {
    if (!dialogOpen) return;
    dialogOpen = false;
    $("dialog").hidden = true;
    // This click or key is the user gesture the browser asks for.
    if (id === "IDYES") {
      var stage = $("stage");
      if (stage.requestFullscreen) stage.requestFullscreen().catch(function () {});
    }
    startAudio();
    q.answer = q.numbers[id];
  }

  q.ask = function (text) {
    $("question").textContent = text;
    $("dialog").hidden = false;
    dialogOpen = true;
    q.answer = 0;
    $("yes").focus();
  };

  // --- audio ---

  var WORKLET = QuillonStream.toString() + "\n" + [
    "class QuillonFeed extends AudioWorkletProcessor {",
    "  constructor() { super(); this.stream = new QuillonStream(sampleRate); this.played = 0;",
    "    this.port.onmessage = (e) => { if (e.data === 'flush') this.stream.flush(); else this.stream.push(e.data); }; }",
    "  process(inputs, outputs) {",
    "    const o = outputs[0];",
    "    this.played += this.stream.render(o[0], o[1] || new Float32Array(o[0].length));",
    "    if (this.played >= 1024) { this.port.postMessage(this.played); this.played = 0; }",
    "    return true;",
    "  }",
    "}",
    "registerProcessor('quillon-feed', QuillonFeed);",
  ].join("\n");

  var Ctx = window.AudioContext || window.webkitAudioContext;
  q.context = null;
  var workletReady = null;
  var dev = { node: null, stream: null, ptr: 0, length: 0, position: 0, running: false, held: false, queued: 0, capture: null };

  function startAudio() {
    if (!Ctx) return;
    if (!q.context) {
      try { q.context = new Ctx({ sampleRate: 44100 }); } catch (e) { q.context = new Ctx(); }
      var c = q.context;
      workletReady = (c.audioWorklet && window.AudioWorkletNode)
        ? c.audioWorklet.addModule(URL.createObjectURL(new Blob([WORKLET], { type: "text/javascript" })))
            .then(function () { return true; }, function () { return false; })
        : Promise.resolve(false);
    }
    if (q.context.state === "suspended") q.context.resume();
  }

  // Takes frames at the play position: Float32 left/right pairs, and the
  // Int16 copy a test keeps.
  function take(frames) {
    var out = new Float32Array(frames * 2);
    if (!dev.running || dev.held || !dev.length) return out;
    var base = dev.ptr >> 1, samples = dev.length >> 1;
    var at = (dev.position % dev.length) >> 1;
    var heap = HEAP16;
    var cap = dev.capture, capAt = cap ? cap.at : 0;
    for (var i = 0; i < frames * 2; i++) {
      var v = heap[base + at];
      out[i] = v / 32768;
      if (cap && capAt < cap.samples.length) cap.samples[capAt++] = v;
      if (++at === samples) at = 0;
    }
    if (cap) cap.at = capAt;
    dev.position = (dev.position + frames * 4) >>> 0;
    q.handedBytes += frames * 4;
    return out;
  }

  function topUp() {
    if (!dev.node || !dev.node.port) return;
    while (dev.running && !dev.held && dev.queued < FRAMES_AHEAD) {
      var chunk = take(FRAMES_PER_CHUNK);
      dev.node.port.postMessage(chunk, [chunk.buffer]);
      dev.queued += FRAMES_PER_CHUNK;
    }
  }

  q.audioOpen = async function () {
    if (!Ctx) {
      q.notice("This browser has no Web Audio: the issue opens without its music.");
      return 0;
    }
    startAudio();
    var c = q.context;
    if (!c) return 0;
    var worklet = await workletReady;
    if (q.context !== c) return 0;
    if (worklet) {
      dev.node = new AudioWorkletNode(c, "quillon-feed", { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
      dev.node.port.onmessage = function (e) { dev.queued = Math.max(0, dev.queued - e.data); topUp(); };
      q.audioKind = "worklet";
    } else if (c.createScriptProcessor) {
      dev.node = c.createScriptProcessor(FRAMES_PER_CHUNK, 0, 2);
      dev.stream = new QuillonStream(c.sampleRate);
      dev.node.onaudioprocess = function (e) {
        var b = e.outputBuffer, want = dev.stream.wanted(b.length);
        if (want > 0) dev.stream.push(take(want));
        dev.stream.render(b.getChannelData(0), b.getChannelData(1));
      };
      q.audioKind = "script-processor";
    } else {
      q.notice("This browser's Web Audio cannot play generated sound: the issue opens without its music.");
      return 0;
    }
    dev.node.connect(c.destination);
    dev.position = 0;
    dev.running = false;
    dev.queued = 0;
    return 1;
  };

  q.audioWrite = function (ptr, length) {
    dev.ptr = ptr;
    dev.length = length;
    dev.position = 0;
    dev.capture = null;
    if (q.captureFrames > 0) {
      dev.capture = { samples: new Int16Array(q.captureFrames * 2), at: 0 };
      q.captured.push(dev.capture.samples);
    }
  };

  // Drops what is queued on the way to the speakers.
  function flush() {
    if (dev.node && dev.node.port) dev.node.port.postMessage("flush");
    if (dev.stream) dev.stream.flush();
    dev.queued = 0;
  }

  q.audioRun = function (run) {
    dev.running = run && dev.length > 0;
    if (!dev.running) flush();
    topUp();
  };

  q.audioHold = function (hold) {
    dev.held = !!hold;
    if (dev.held) flush();
    topUp();
  };

  q.audioReset = function () {
    q.audioRun(false);
    dev.length = 0;
    dev.position = 0;
  };

  q.audioClose = function () {
    q.audioReset();
    if (dev.node) {
      dev.node.disconnect();
      if (dev.node.port) dev.node.port.onmessage = null;
      dev.node.onaudioprocess = null;
    }
    dev.node = null;
    dev.stream = null;
  };

  q.audioPosition = function () { return dev.position; };
  q.audioRunning = function () { return dev.running; };

  // --- start-up ---

  q.start = function () {
    $("yes").addEventListener("click", function () { answer("IDYES"); });
    $("no").addEventListener("click", function () { answer("IDNO"); });
    $("again").addEventListener("click", function () { location.reload(); });
    listen();
    fit();
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
      q.notice("This browser cannot run WebAssembly, which the issue needs. Try a current Firefox, Chrome or Safari.");
      return false;
    }
    return true;
  };

  return q;
})();
