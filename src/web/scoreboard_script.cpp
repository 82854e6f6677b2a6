#include "web/scoreboard_script.h"

namespace zanto::web {

// Landscape (a projector, a computer): one lane a row across the whole height, legible from
// far away. Upright (a phone): the panels as wide as the screen allows, the names below.
const char scoreboardStyle[] = R"css(
:root { --sfondo: rgb(120,179,155); --scuro: #0f2a1c; }
* { box-sizing: border-box; }
html, body { margin: 0; min-height: 100%; background: var(--sfondo); color: var(--scuro);
  font-family: "Liberation Sans", Arial, Helvetica, sans-serif; }
body { display: flex; flex-direction: column; min-height: 100vh; }
canvas { image-rendering: pixelated; image-rendering: crisp-edges; display: block; }
header { display: flex; gap: 1.2vw; align-items: center; padding: 0.6vh 1vw; }
#titolo { height: 6vh; width: auto; flex: 0 1 auto; min-width: 0; max-width: 62vw; }
#orologio { height: 7vh; width: auto; margin-left: auto; }
main { flex: 1; display: grid; grid-template-rows: repeat(10, 1fr); gap: 0.5vh; padding: 0 1vw; }
.corsia { display: grid; grid-template-columns: 8vh auto 1fr; align-items: center;
  gap: 1.4vw; min-height: 0; }
.numero { font-weight: 700; font-size: 6vh; text-align: right; }
.led { height: 7.6vh; width: auto; }
.nome { font-weight: 700; font-size: 5.6vh; white-space: nowrap; overflow: hidden;
  text-overflow: ellipsis; }
.tempo { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0); }
footer { display: flex; align-items: center; gap: 1.4vw; padding: 0.6vh 1vw; font-size: 2.4vh; }
#qr { height: 11vh; width: auto; background: #fff; }
#indirizzo { font-weight: 700; font-size: 3vh; }
nav { margin-left: auto; display: flex; gap: 1.2vw; align-items: center; }
nav a, nav button { color: var(--scuro); font: inherit; font-weight: 700; }
nav button { background: #e8f3ec; border: 2px solid var(--scuro); border-radius: 0.4em;
  padding: 0.2em 0.7em; cursor: pointer; }
#stato.perso { color: #8b0000; font-weight: 700; }
body.tabellone nav { display: none; }
body.tabellone { cursor: none; }
@media (orientation: portrait), (max-width: 700px) {
  header { flex-wrap: wrap; padding: 2vw; }
  #titolo { width: 100%; height: auto; max-width: none; }
  #orologio { width: 70vw; height: auto; margin: 0 auto; }
  main { grid-template-rows: none; gap: 1.6vw; padding: 0 2vw; }
  .corsia { grid-template-columns: 8vw 48vw 1fr; gap: 2vw; }
  .numero { font-size: 6.5vw; }
  .led { width: 100%; height: auto; }
  .nome { font-size: 5vw; white-space: normal; overflow-wrap: anywhere; }
  footer { flex-wrap: wrap; font-size: 4vw; padding: 3vw 2vw; }
  #indirizzo { font-size: 4.2vw; }
  #qr { height: 30vw; }
  nav { margin-left: 0; gap: 4vw; }
}
)css";

// The panels are drawn as the program draws its own: the same background, the same dot
// geometry and colours, the program's glyphs. Running lanes count on from the race's start;
// each change arrives on the stream as it happens.
const char scoreboardScript[] = R"js(
(function () {
"use strict";
var G = GLIFI;
var datiIniziali = JSON.parse(document.getElementById("dati").textContent);
var tabellone = /(^|[?&])tabellone(=|&|$)/.test(location.search.substring(1));

function pari(x) {
  var f = Math.floor(x), d = x - f;
  if (d > 0.5) return f + 1;
  if (d < 0.5) return f;
  return f % 2 === 0 ? f : f + 1;
}
function rgb(c) { return "rgb(" + c[0] + "," + c[1] + "," + c[2] + ")"; }
function sfondo(ctx, w, h, r) {
  var b, c, x, y;
  for (b = 0; r > 0 && b <= r; b++) {
    c = pari(255 * b / r); ctx.fillStyle = rgb([255 - c, 255 - c, 155 - c]);
    ctx.fillRect(0, b, w, 1); ctx.fillRect(0, h - r + b, w, 1);
  }
  for (b = 0; r > 0 && b <= r; b++) {
    c = pari(255 * b / r); ctx.fillStyle = rgb([255 - c, 255 - c, 155 - c]);
    ctx.fillRect(b, b, 1, h - 2 * b); ctx.fillRect(w - r + b, r - b, 1, h - 2 * r + 2 * b);
  }
  function ombra(k) { var s = pari(22.5 * k); return rgb([s, s + 45, s]); }
  for (y = r; y <= r + 6; y++) { ctx.fillStyle = ombra(y - r); ctx.fillRect(r, y, w - 2 * r, 1); }
  for (x = r; x <= r + 6; x++) { ctx.fillStyle = ombra(x - r); ctx.fillRect(x, x, 1, h - x - r); }
  ctx.fillStyle = ombra(6); ctx.fillRect(r + 6, r + 6, w - 2 * r - 6, h - 2 * r - 6);
}
function punti(ctx, w, h, testo, colore, misura, tutti) {
  var base = pari(h / 7), c = pari(misura * base / 100), i, col, row, k, left;
  ctx.fillStyle = colore;
  for (i = 0; i < testo.length; i++) {
    k = testo.charCodeAt(i) & 255;
    for (col = 0; col < 5; col++) {
      left = 10 + c * col + 6 * c * i;
      if (left + c >= w) return;
      for (row = 0; row < 7; row++) {
        if (tutti || ((G[k][col] >> row) & 1)) {
          ctx.fillRect(left, pari(c * row + (h - 6 * c) / 2), c - 1, c - 1);
        }
      }
    }
  }
}
function Pannello(canvas, w, h, cornice, celle, colore, misura) {
  canvas.width = w; canvas.height = h;
  this.ctx = canvas.getContext("2d");
  this.w = w; this.h = h; this.colore = rgb(colore); this.misura = misura; this.testo = null;
  this.fondo = document.createElement("canvas");
  this.fondo.width = w; this.fondo.height = h;
  var f = this.fondo.getContext("2d");
  sfondo(f, w, h, cornice);
  if (celle > 0) punti(f, w, h, new Array(celle + 1).join(" "), rgb([102, 162, 102]), 60, true);
}
Pannello.prototype.mostra = function (testo) {
  if (testo === this.testo) return;
  this.testo = testo;
  this.ctx.drawImage(this.fondo, 0, 0);
  punti(this.ctx, this.w, this.h, testo, this.colore, this.misura, false);
};

function due(n) { return (n < 10 ? "0" : "") + n; }
function tempoCorsa(s) {
  var c = pari(100 * s);
  if (c < 6000) {
    var t = (c / 100).toFixed(2);
    while (t.length < 8) t = " " + t;
    return t;
  }
  c -= 360000 * Math.floor(c / 360000);
  var m = Math.floor(c / 6000), r = c - 6000 * m;
  var sec = Math.floor(r / 100), cent = r % 100;
  return due(m) + ":" + due(sec) + "." + due(cent);
}
function cifre(testo) {
  var out = "", i, b;
  for (i = 0; i < testo.length; i++) {
    b = testo.charCodeAt(i);
    out += String.fromCharCode(b >= 46 && b <= 57 ? b + 176 : b);
  }
  return out;
}
function ora(s) {
  s = Math.floor(((s % 86400) + 86400) % 86400);
  return due(Math.floor(s / 3600)) + ":" + due(Math.floor(s / 60) % 60) + ":" + due(s % 60);
}

// The title panel's dots at full size, not the window's half: read from the back of a hall.
var titolo = new Pannello(document.getElementById("titolo"), 10 + 18 * 28 + 4, 24, 1, 0,
                          [250, 250, 250], 100);
var orologio = new Pannello(document.getElementById("orologio"), 357, 46, 5, 14,
                            [120, 20, 20], 60);
var corsie = [];
var righe = document.querySelectorAll(".corsia");
for (var i = 0; i < righe.length; i++) {
  corsie.push({
    pannello: new Pannello(righe[i].querySelector(".led"), 207, 46, 5, 8, [20, 50, 20], 50),
    tempo: righe[i].querySelector(".tempo"),
    nome: righe[i].querySelector(".nome")
  });
}

var dati = null, ricevuti = 0, versione = -1, codice = null;
// A message holds the whole board («intero») or what changed since the one before it.
function unisci(d) {
  if (d.intero || dati === null) return d;
  var u = {}, k, i;
  for (k in dati) u[k] = dati[k];
  for (k in d) if (k !== "corsie") u[k] = d[k];
  u.corsie = dati.corsie.slice();
  for (i = 0; d.corsie && i < d.corsie.length; i++) u.corsie[d.corsie[i].corsia - 1] = d.corsie[i];
  return u;
}
function prendi(d) {
  var adesso = performance.now();
  var nuovo = d.versione !== versione;
  d = unisci(d);
  // The count goes on from the data in hand unless the race changed or it drifted: a late
  // answer does not make the running times jump back and forth.
  if (nuovo || dati === null ||
      Math.abs(dati.tempo + (adesso - ricevuti) / 1000 - d.tempo) > 0.25) {
    dati = d; ricevuti = adesso;
  }
  if (!nuovo) return;
  dati = d;
  versione = d.versione;
  titolo.mostra(d.titolo);
  for (var i = 0; i < corsie.length && i < d.corsie.length; i++) {
    var c = d.corsie[i];
    corsie[i].tempo.textContent = c.vuota ? "" : c.corre ? "in corsa" : c.tempo;
    corsie[i].nome.textContent = c.nome;
  }
  var indirizzo = d.indirizzi.length ? d.indirizzi[0] : location.origin + "/";
  if (indirizzo !== codice) {
    codice = indirizzo;
    document.getElementById("indirizzo").textContent = indirizzo;
    qr(indirizzo);
  }
}
function disegna() {
  if (dati) {
    var passati = (performance.now() - ricevuti) / 1000;
    var adesso = tempoCorsa(dati.tempo + passati);
    for (var i = 0; i < corsie.length && i < dati.corsie.length; i++) {
      var c = dati.corsie[i];
      // A lane with no one to time shows its panel unlit.
      corsie[i].pannello.mostra(c.vuota ? "" : c.corre ? adesso : c.tempo);
    }
    orologio.mostra(cifre("ORE   " + ora(dati.oraDelGiorno + passati)));
  }
  requestAnimationFrame(disegna);
}
function qr(testo) {
  var canvas = document.getElementById("qr");
  try {
    var q = qrcode(0, "M");
    q.addData(testo);
    q.make();
    var n = q.getModuleCount(), bordo = 4, ctx;
    canvas.width = n + 2 * bordo; canvas.height = n + 2 * bordo;
    ctx = canvas.getContext("2d");
    ctx.fillStyle = "#fff"; ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.fillStyle = "#000";
    for (var r = 0; r < n; r++) {
      for (var c = 0; c < n; c++) {
        if (q.isDark(r, c)) ctx.fillRect(c + bordo, r + bordo, 1, 1);
      }
    }
  } catch (e) {
    canvas.style.display = "none";
  }
}
var stato = document.getElementById("stato");
function inLinea(si) {
  stato.textContent = si ? "in linea" : "non in linea";
  stato.className = si ? "" : "perso";
}
// Without a stream (an old browser): the data asked for every two seconds.
function chiedi() {
  var fatto = false;
  var ctrl = typeof AbortController === "function" ? new AbortController() : null;
  var limite = setTimeout(function () { if (ctrl) ctrl.abort(); }, 3000);
  fetch("/dati.json", { cache: "no-store", signal: ctrl ? ctrl.signal : undefined })
    .then(function (r) { if (!r.ok) throw new Error(r.status); return r.json(); })
    .then(function (d) { d.intero = true; prendi(d); inLinea(true); })
    .catch(function () { inLinea(false); })
    .then(function () {
      if (fatto) return;
      fatto = true; clearTimeout(limite); setTimeout(chiedi, 2000);
    });
}
// The stream: each change as it happens, a keep-alive now and then. The browser connects
// again by itself after a loss, saying which version it has; a connection that falls silent
// is opened anew.
var fonte = null, sentito = 0;
function ascolta() {
  if (fonte) fonte.close();
  sentito = performance.now();
  fonte = new EventSource("/diretta");
  fonte.addEventListener("ora", function (e) {
    sentito = performance.now();
    prendi(JSON.parse(e.data));
    inLinea(true);
  });
  fonte.addEventListener("vivo", function () { sentito = performance.now(); inLinea(true); });
  fonte.onerror = function () { inLinea(false); };
}
function sorveglia() {
  if (performance.now() - sentito > 40000) {
    inLinea(false);
    ascolta();
  }
}
function schermoIntero() {
  var e = document.documentElement;
  if (document.fullscreenElement) { document.exitFullscreen(); return; }
  if (e.requestFullscreen) e.requestFullscreen().catch(function () {});
}
document.getElementById("intero").addEventListener("click", schermoIntero);
if (tabellone) {
  document.body.classList.add("tabellone");
  document.addEventListener("click", function () {
    if (!document.fullscreenElement) schermoIntero();
  });
}
prendi(datiIniziali);
requestAnimationFrame(disegna);
if (typeof EventSource === "function") {
  ascolta();
  setInterval(sorveglia, 5000);
} else {
  setTimeout(chiedi, 500);
}
})();
)js";

}  // namespace zanto::web
