#!/usr/bin/env node
// Writes images/map-world.svg: the countries of Natural Earth (npm package world-atlas, public
// domain) in plate carrée, centred on 10 degrees east, 1780 x 1000.
//
// The city chooser draws its marker at x = w/2 + w/360 * (lon - 10), y = h/2 - h/180 * lat on a
// map w wide and w / 1.78 high, so longitude and latitude map linearly onto the full width and
// height: the map is the plate carrée stretched vertically to that aspect, with the date-line cut
// at 170 degrees west.
//
// Each country is a <path> of its own: QtSvg drops the rest of a path of more than about 20,000
// nodes, and all countries in one path would lose most of the world.
//
// usage: node tools/make_world_map.mjs [NODE_MODULES]
// NODE_MODULES must hold world-atlas@2.0.2, d3-geo@3 and topojson-client@3; without it they are
// installed with npm into a temporary folder.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const PACKAGES = ["world-atlas@2.0.2", "d3-geo@3.1.1", "topojson-client@3.1.0"];
const WIDTH = 1780;
const HEIGHT = 1000;
const CENTRE_LONGITUDE = 10;
const MAX_PATH_NODES = 20000;
const MIN_STEP = 1;
const OCEAN = "#1E2A36";
const LAND = "#55606B";
const BORDER = "#8C98A4";
const target = join(dirname(fileURLToPath(import.meta.url)), "..", "images", "map-world.svg");

async function load(nodeModules) {
  const require = createRequire(join(nodeModules, "index.js"));
  const d3 = await import(pathToFileURL(require.resolve("d3-geo")).href);
  const topojson = require("topojson-client");
  const atlas = JSON.parse(readFileSync(join(nodeModules, "world-atlas", "countries-50m.json"), "utf8"));
  return { d3, topojson, atlas };
}

// Path text of one feature, to 0.1 pixel; a vertex closer than MIN_STEP to the last one kept adds
// nothing visible at the map's own size and is dropped (a ring keeps its first and last vertex).
class ThinnedOutline {
  constructor() { this.parts = []; this.nodes = 0; this.ring = []; }
  moveTo(x, y) { this.endRing(); this.ring = [[x, y]]; }
  lineTo(x, y) { this.ring.push([x, y]); }
  closePath() { this.endRing(true); }
  endRing(closed = false) {
    const ring = this.ring;
    if (!ring.length)
      return;
    const kept = [ring[0]];
    for (let i = 1; i < ring.length; ++i) {
      const [x, y] = ring[i];
      const [lx, ly] = kept[kept.length - 1];
      if (i === ring.length - 1 || Math.hypot(x - lx, y - ly) >= MIN_STEP)
        kept.push(ring[i]);
    }
    this.parts.push(kept.map(([x, y], i) => `${i ? "L" : "M"}${round(x)},${round(y)}`).join("") + (closed ? "Z" : ""));
    this.nodes += kept.length + (closed ? 1 : 0);
    this.ring = [];
  }
  take() {
    this.endRing();
    const result = { d: this.parts.join(""), nodes: this.nodes };
    this.parts = [];
    this.nodes = 0;
    return result;
  }
}

function round(value) {
  return String(Math.round(value * 10) / 10);
}

function worldMap({ d3, topojson, atlas }) {
  // Degrees of longitude and latitude, x from 0 to 360 and y from 0 to 180, then stretched.
  const degrees = d3.geoEquirectangular()
    .rotate([-CENTRE_LONGITUDE, 0])
    .scale(180 / Math.PI)
    .translate([180, 90]);
  const stretch = d3.geoTransform({
    point(x, y) { this.stream.point(x * WIDTH / 360, y * HEIGHT / 180); },
  });
  const projection = { stream: (output) => degrees.stream(stretch.stream(output)) };
  const outline = new ThinnedOutline();
  const path = d3.geoPath(projection, outline);

  const countries = topojson.feature(atlas, atlas.objects.countries).features;
  const shapes = [];
  for (const country of countries) {
    path(country);
    const { d, nodes } = outline.take();
    if (!d)
      continue;
    if (nodes > MAX_PATH_NODES)
      throw new Error(`${country.properties.name}: ${nodes} nodes, more than QtSvg draws in one path`);
    shapes.push(`<path d="${d}"/>`);
  }
  return [
    `<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="${WIDTH}" height="${HEIGHT}" viewBox="0 0 ${WIDTH} ${HEIGHT}">`,
    `<rect width="${WIDTH}" height="${HEIGHT}" fill="${OCEAN}"/>`,
    `<g fill="${LAND}" fill-rule="evenodd" stroke="${BORDER}" stroke-width="0.6" stroke-linejoin="round">`,
    ...shapes,
    "</g>",
    "</svg>",
    "",
  ].join("\n");
}

let nodeModules = process.argv[2];
let scratch;
if (!nodeModules) {
  scratch = mkdtempSync(join(tmpdir(), "world-map-"));
  execFileSync("npm", ["install", "--no-save", "--no-audit", "--no-fund", "--prefix", scratch, ...PACKAGES], { stdio: "inherit" });
  nodeModules = join(scratch, "node_modules");
}
try {
  const svg = worldMap(await load(nodeModules));
  writeFileSync(target, svg);
  console.log(`wrote ${svg.length} bytes to ${target}`);
} finally {
  if (scratch)
    rmSync(scratch, { recursive: true, force: true });
}
