/*
 * Holds the finish judge's page as one fixed text of markup, style and script. In the browser the
 * script keeps the token in codice: with one it asks /giudice/stato at once and then every 1500
 * ms, and prendi() redraws the runners, the order and the problems from the JSON. Sending an order
 * posts what was typed with the same token and asks for the state again 300 ms later. A 403 to
 * either call drops the token and shows the PIN panel, whose answer brings a token; a failed
 * connection keeps it, so the next poll tries again.
 */
#include "web/judge_page.h"

namespace zanto::web {

namespace {

// The page holds no secret: the token comes in the link's fragment, which a browser never
// sends, and is kept in the tab's own storage, never in a cookie; the page takes it out of its
// address at once. Every text from the timer is set as text, never as markup.
const char judgePageText[] = R"html(<!DOCTYPE html>
<html lang="it"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Giudice d'arrivo - Cronometro Zanto</title>
<style>
body{margin:0;padding:.8em;background:rgb(120,179,155);color:#0f2a1c;
font-family:"Liberation Sans",Arial,Helvetica,sans-serif;font-size:1.1em}
h1{font-size:1.25em;margin:.1em 0 .5em}
section{background:#eef6f0;border-radius:.4em;padding:.6em .8em;margin:0 0 .8em}
table{border-collapse:collapse;width:100%}
th,td{text-align:left;padding:.3em .3em;border-bottom:1px solid #9cc4ad}
td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}
label{display:block;font-weight:700;margin-bottom:.3em}
input{box-sizing:border-box;width:100%;font-size:1.6em;padding:.25em;border:2px solid #0f2a1c;
border-radius:.3em;font-family:"Liberation Mono",monospace}
button{width:100%;font-size:1.3em;font-weight:700;padding:.55em;margin-top:.5em;border:0;
border-radius:.3em;background:#0f2a1c;color:#fff}
#problemi li{color:#8b0000;font-weight:700;margin:.2em 0}
#stato{font-size:.9em}
.nascosto{display:none}
</style></head><body>
<h1 id="titolo">Giudice d'arrivo</h1>
<section id="accesso" class="nascosto">
<label for="pin">PIN del cronometro</label>
<input id="pin" inputmode="numeric" autocomplete="off" maxlength="6">
<button id="entra" type="button">Entra</button>
<p id="accessoDetto"></p>
</section>
<div id="giudice" class="nascosto">
<section><table><thead><tr><th class="n" id="colonna">Cor.</th><th class="n">Pett.</th>
<th>Corridore</th><th class="n">Arr.</th></tr></thead><tbody id="corridori"></tbody></table>
</section>
<section>
<label for="ordine" id="chiede">Ordine d'arrivo (pettorali, separati da spazi)</label>
<input id="ordine" inputmode="numeric" autocomplete="off">
<button id="invia" type="button">Invia</button>
<p>Nel cronometro: <strong id="preso"></strong></p>
<ul id="problemi"></ul>
<p id="stato"></p>
</section>
</div>
<script>
(function () {
"use strict";
var chiave = "zanto-giudice", codice = null, trovato = /(?:^#|&)t=([0-9a-f]+)/.exec(location.hash);
if (trovato) {
  sessionStorage.setItem(chiave, trovato[1]);
  history.replaceState(null, "", location.pathname);
}
codice = sessionStorage.getItem(chiave);
function el(id) { return document.getElementById(id); }
function mostra(accesso) {
  el("accesso").className = accesso ? "" : "nascosto";
  el("giudice").className = accesso ? "nascosto" : "";
}
function dici(testo) { el("stato").textContent = testo; }
function fuori(testo) {
  codice = null;
  sessionStorage.removeItem(chiave);
  el("accessoDetto").textContent = testo;
  mostra(true);
}
function cella(riga, testo, numero) {
  var td = document.createElement("td");
  td.textContent = testo;
  if (numero) td.className = "n";
  riga.appendChild(td);
}
function prendi(v) {
  el("titolo").textContent = v.gara ? "Gara " + v.gara + (v.titolo ? ": " + v.titolo : "")
                                    : "Giudice d'arrivo";
  el("colonna").textContent = v.programma ? "Cor." : "Stop";
  el("chiede").textContent = v.perCorsia ? "Ordine d'arrivo (corsie, separate da spazi)"
                                         : "Ordine d'arrivo (pettorali, separati da spazi)";
  var corpo = el("corridori"), i;
  while (corpo.firstChild) corpo.removeChild(corpo.firstChild);
  for (i = 0; i < v.corridori.length; i++) {
    var c = v.corridori[i], riga = document.createElement("tr");
    cella(riga, c.corsia ? String(c.corsia) : "", true);
    cella(riga, c.pettorale ? String(c.pettorale) : "", true);
    cella(riga, c.nome, false);
    cella(riga, c.arrivo ? c.arrivo + "\u00ba" : "", true);
    corpo.appendChild(riga);
  }
  el("preso").textContent = v.ordine.trim() || "(nessuno)";
  var lista = el("problemi");
  while (lista.firstChild) lista.removeChild(lista.firstChild);
  for (i = 0; i < v.problemi.length; i++) {
    var li = document.createElement("li");
    li.textContent = v.problemi[i];
    lista.appendChild(li);
  }
}
function chiedi() {
  if (!codice) return;
  fetch("/giudice/stato", { cache: "no-store", headers: { "Authorization": "Bearer " + codice } })
    .then(function (r) {
      if (r.status === 403) { fuori("Codice scaduto: inquadrare il nuovo codice QR o dare il PIN."); return null; }
      if (!r.ok) throw new Error(r.status);
      return r.json();
    })
    .then(function (v) { if (v) { prendi(v); mostra(false); dici("in linea"); } })
    .catch(function () { dici("non in linea"); });
}
el("entra").addEventListener("click", function () {
  fetch("/giudice/accesso", { method: "POST", headers: { "Content-Type": "text/plain" },
                              body: el("pin").value })
    .then(function (r) { return r.text().then(function (t) { return { ok: r.ok, t: t }; }); })
    .then(function (a) {
      if (!a.ok) { el("accessoDetto").textContent = a.t; return; }
      codice = a.t.trim();
      sessionStorage.setItem(chiave, codice);
      el("pin").value = "";
      chiedi();
    })
    .catch(function () { el("accessoDetto").textContent = "Il cronometro non risponde."; });
});
el("invia").addEventListener("click", function () {
  var ordine = el("ordine").value;
  if (!codice || !ordine.trim()) return;
  fetch("/giudice/ordine", { method: "POST", body: ordine,
                             headers: { "Authorization": "Bearer " + codice,
                                        "Content-Type": "text/plain" } })
    .then(function (r) { return r.text().then(function (t) { return { r: r, t: t }; }); })
    .then(function (a) {
      if (a.r.status === 403) { fuori("Codice scaduto: inquadrare il nuovo codice QR o dare il PIN."); return; }
      dici(a.t);
      if (a.r.ok) el("ordine").value = "";
      setTimeout(chiedi, 300);
    })
    .catch(function () { dici("non in linea: l'ordine non \u00e8 arrivato"); });
});
el("ordine").addEventListener("keydown", function (e) {
  if (e.key === "Enter") el("invia").click();
});
if (codice) { mostra(false); chiedi(); } else { mostra(true); }
setInterval(chiedi, 1500);
})();
</script>
</body></html>
)html";

}  // namespace

// The server calls this for a GET of /giudice without checking a token, since a phone that has
// none must still get the PIN panel. The script depends on the field names in the state's JSON:
// prendi() reads corridori.length, ordine.trim() and problemi.length unguarded, so a missing or
// renamed field throws there and the page says "non in linea" although the server answered. Zeros
// stand for nothing: a lane, bib or arrival of 0 gives an empty cell, an arrival of 3 is shown as
// an ordinal, and a gara of 0 leaves the plain title.
std::string judgePage() {
    // The array becomes a string up to its closing zero byte, a new copy for each call. The text
    // must not contain a closing parenthesis followed by html and a quote, which would end the
    // literal early. Style and script stay inline because the policy sent with the page permits
    // inline code and requests to this same server; a script file or a fetch elsewhere would be
    // blocked by the browser. The fragment's pattern takes lower-case hex digits: #t=0a1b gives
    // 0a1b, but #t=0aF3 would be cut to 0a, a token the desk did not make.
    return judgePageText;
}

}  // namespace zanto::web
