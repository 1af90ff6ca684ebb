/*
 * Holds the whole inspector front end as one string constant, with no outside scripts or styles.
 * Its script is built around the `views` table: each key is at once the last part of a fetched
 * path, the id of the element to fill and the name of the function that turns the JSON into HTML.
 * A poll walks the table one view after another and replaces each element's content, so whatever
 * must survive a redraw is kept elsewhere: the picked rect and the frame's description in
 * variables, the image in an element of its own. Names from the game pass through `esc` before
 * they enter the markup.
 */
#pragma once
// The inspector's page: plain HTML and JavaScript, served as it stands (no build step). It polls
// the JSON views once a second and draws them as trees and tables.
namespace hearth::devtools {

// The raw string ends at the first closing parenthesis followed by html and a quote, so the page
// must not contain that sequence. A view that fails keeps its last drawing, and the status reports
// silence only when no view was drawn. Open tree nodes are recognised again by the first 40
// characters of their text. The outline scales root units to the shown image: with scale 2, a
// frame 1920 wide and an image 480 wide, k is 2 * 480 / 1920 = 0.5, so a rect of 100,40,200,60 is
// drawn at 50,20 with size 100x30.
inline constexpr const char* kBrowserPage = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Hearth inspector</title>
<style>
body { font: 14px/1.4 sans-serif; margin: 0; background: #f6f6f4; color: #222; }
header { background: #2d3e50; color: #fff; padding: 8px 16px; font-size: 18px; }
header span { font-size: 13px; opacity: .8; margin-left: 12px; }
main { display: grid; grid-template-columns: repeat(auto-fill, minmax(420px, 1fr)); gap: 12px;
       padding: 12px; }
section { background: #fff; border: 1px solid #ccc; border-radius: 4px; padding: 8px 12px;
          max-height: 560px; overflow: auto; }
h2 { font-size: 15px; margin: 0 0 6px; color: #2d3e50; }
ul { list-style: none; padding-left: 16px; margin: 0; }
li { white-space: nowrap; }
.kind { color: #7a4; } .off { color: #999; } .field { color: #557; font-size: 12px; }
table { border-collapse: collapse; width: 100%; font-size: 13px; }
td, th { border-bottom: 1px solid #eee; padding: 2px 6px; text-align: left; }
.bar { background: #6a9fd8; height: 10px; display: inline-block; }
pre { margin: 0; font-size: 12px; white-space: pre-wrap; }
section.wide { grid-column: span 2; }
.split { display: flex; gap: 12px; align-items: flex-start; }
.split > div { flex: 1; min-width: 0; }
.frame { position: relative; }
.frame img { width: 100%; display: block; border: 1px solid #999; }
#outline { position: absolute; border: 2px solid #e33; pointer-events: none; display: none; }
[data-rect] { cursor: pointer; } [data-rect].picked { background: #fde3a7; }
</style>
</head>
<body>
<header>Hearth inspector<span id="status">connecting...</span></header>
<main>
<section class=wide><h2>UI toolkit tree</h2><div class=split><div id="ui"></div>
<div class=frame id="frame"><p class=off>The rendered frame shows here when the player renders.</p></div></div></section>
<section><h2>Open UI forms</h2><div id="forms"></div></section>
<section><h2>Frame profile</h2><div id="profile"></div></section>
<section><h2>Scene tree</h2><div id="scene"></div></section>
<section><h2>Entities</h2><div id="entities"></div></section>
<section><h2>Timers</h2><div id="timers"></div></section>
<section><h2>Network channels</h2><div id="network"></div></section>
<section><h2>Lua</h2><div id="lua"></div></section>
<section><h2>Log</h2><div id="log"></div></section>
</main>
<script>
"use strict";
function esc(s) { return String(s).replace(/[&<>"]/g, c => ({"&":"&amp;","<":"&lt;",">":"&gt;","\"":"&quot;"}[c])); }
let picked = null;  // the rect of the node clicked last, in the root's units
let frame = null;   // the rendered frame's description from the UI view
function uiNode(n) {
  const rect = n.rect.join(",");
  let s = "<li><b data-rect=\"" + rect + "\"" + (picked && picked.join(",") === rect ? " class=picked" : "") + ">" +
    esc(n.name || "(unnamed)") + "</b> <span class=kind>" + esc(n.type) + "</span>" +
    (n.visible ? "" : " <span class=off>hidden</span>") +
    " <span class=field>" + n.size.map(Math.round).join("x") + " at " + n.position.map(Math.round).join(",") + "</span>";
  if (n.children && n.children.length) s += "<ul>" + n.children.map(uiNode).join("") + "</ul>";
  return s + "</li>";
}
function sceneNode(o) {
  let s = "<li><details><summary><b" + (o.active ? "" : " class=off") + ">" + esc(o.name) + "</b> " +
    o.components.map(c => "<span class=kind>" + esc(c.type) + "</span>").join(" ") + "</summary><ul>";
  for (const c of o.components) {
    s += "<li><span class=kind>" + esc(c.type) + "</span>" + (c.enabled === false ? " <span class=off>disabled</span>" : "");
    for (const [k, v] of Object.entries(c.fields)) s += "<div class=field>" + esc(k) + " = " + esc(JSON.stringify(v)) + "</div>";
    s += "</li>";
  }
  return s + o.children.map(sceneNode).join("") + "</ul></details></li>";
}
const views = {
  ui: d => { showFrame(d.rendered_frame); return "<ul>" + uiNode(d.root) + "</ul>"; },
  forms: d => d.groups.map(g => "<b>" + esc(g.name) + "</b> (depth " + g.depth + ")<ul>" +
    g.forms.map(f => "<li>#" + f.serial + " " + esc(f.asset) + " <span class=kind>" + esc(f.logic) + "</span></li>").join("") + "</ul>").join(""),
  profile: d => {
    const last = (d.last.events || []).slice().sort((a, b) => a.start_us - b.start_us || a.depth - b.depth);
    const max = Math.max(1, ...last.map(e => e.duration_us));
    return "<p>frame " + (d.last.number || "-") + ": " + (d.last.duration_us || 0).toFixed(1) + " us</p><table>" +
      "<tr><th>scope</th><th>kind</th><th>us</th><th>mean us</th><th></th></tr>" +
      last.map(e => { const m = d.scopes.find(s => s.name === e.name);
        return "<tr><td>" + "&nbsp;".repeat(2 * e.depth) + esc(e.name) + "</td><td>" + esc(e.category) + "</td><td>" +
          e.duration_us.toFixed(1) + "</td><td>" + (m ? m.mean_us.toFixed(1) : "") + "</td><td><span class=bar style=\"width:" +
          Math.round(120 * e.duration_us / max) + "px\"></span></td></tr>"; }).join("") + "</table>";
  },
  scene: d => d.scenes.map(s => "<b>" + esc(s.name) + "</b><ul>" + s.objects.map(sceneNode).join("") + "</ul>").join("") +
    (d.truncated ? "<p class=off>(cut)</p>" : ""),
  entities: d => d.groups.map(g => "<b>" + esc(g.name) + "</b> (" + g.entities.length + " shown, " + g.pooled + " pooled)<ul>" +
    g.entities.map(e => "<li>#" + e.id + " " + esc(e.asset) + " <span class=kind>" + esc(e.logic) + "</span></li>").join("") + "</ul>").join(""),
  timers: d => !d.present ? "<p class=off>no timer component</p>" : "<table><tr><th>wheel</th><th>live</th><th>clock s</th><th>last serial</th></tr>" +
    ["scaled", "unscaled"].map(k => "<tr><td>" + k + "</td><td>" + d[k].live + "</td><td>" + d[k].clock_seconds.toFixed(2) +
      "</td><td>" + d[k].last_serial + "</td></tr>").join("") + "</table>",
  network: d => d.channels.length === 0 ? "<p class=off>no channels</p>" : d.channels.map(c => "<b>" + esc(c.name) + "</b> sent " + c.sent +
    " (" + c.sent_bytes + " bytes), received " + c.received + " (" + c.received_bytes + " bytes)" +
    "<table><tr><th>frame</th><th>sent</th><th>received</th><th>queued bytes</th><th>packets (id: bytes)</th></tr>" +
    c.frames.slice(-10).map(f => "<tr><td>" + f.frame + "</td><td>" + f.sent + " / " + f.sent_bytes + " B</td><td>" + f.received + " / " +
      f.received_bytes + " B</td><td>" + f.send_queue_bytes + "</td><td class=field>" +
      f.packets.map(p => (p.direction === "sent" ? "&uarr;" : "&darr;") + p.id + ": " + p.bytes).join(", ") +
      (f.packets_not_listed ? " and " + f.packets_not_listed + " more" : "") + "</td></tr>").join("") +
    "</table>").join(""),
  lua: d => !d.present ? "<p class=off>no Lua state</p>" : "<p>memory: " + (d.memory_bytes / 1024).toFixed(1) + " KiB, " + d.scripts + " scripts</p>",
  log: d => "<pre>" + d.lines.slice(-60).map(l => esc(l.frame + ": " + l.message)).join("\n") + "</pre>",
};
function showFrame(f) {
  frame = f;
  const el = document.getElementById("frame");
  if (!f) return;
  let img = el.querySelector("img");
  if (!img) {
    el.innerHTML = "<img alt=\"the last rendered frame\"><div id=outline></div>";
    img = el.querySelector("img");
    img.onload = outline;
  }
  img.src = f.url + "?t=" + Date.now();
}
function outline() {
  const box = document.getElementById("outline"), img = document.querySelector("#frame img");
  if (!box || !img || !frame || !picked) { if (box) box.style.display = "none"; return; }
  const k = frame.scale * img.clientWidth / frame.width;
  Object.assign(box.style, {display: "block", left: picked[0] * k + "px", top: picked[1] * k + "px",
    width: Math.max(2, picked[2] * k) + "px", height: Math.max(2, picked[3] * k) + "px"});
}
document.addEventListener("click", e => {
  const node = e.target.closest("[data-rect]");
  if (!node) return;
  picked = node.dataset.rect.split(",").map(Number);
  document.querySelectorAll("[data-rect].picked").forEach(n => n.classList.remove("picked"));
  node.classList.add("picked");
  outline();
});
async function poll() {
  let ok = 0;
  for (const name of Object.keys(views)) {
    try {
      const response = await fetch("/api/" + name, {cache: "no-store"});
      if (!response.ok) continue;
      const data = await response.json();
      const el = document.getElementById(name);
      const open = [...el.querySelectorAll("details[open]")].map(d => d.textContent.slice(0, 40));
      el.innerHTML = views[name](data);
      el.querySelectorAll("details").forEach(d => { if (open.includes(d.textContent.slice(0, 40))) d.open = true; });
      ++ok;
    } catch (e) { }
  }
  document.getElementById("status").textContent = ok ? "live, " + new Date().toLocaleTimeString() : "the game is not answering";
  document.body.dataset.polls = String(Number(document.body.dataset.polls || 0) + 1);
}
poll();
setInterval(poll, 1000);
</script>
</body>
</html>
)html";

}  // namespace hearth::devtools
