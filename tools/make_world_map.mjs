#!/usr/bin/env node
// Writes the world maps of the program: the countries of Natural Earth (npm package world-atlas,
// public domain) in plate carrée, 1780 x 1000.
//
// images/map-world.svg (the city chooser) is centred on 10 degrees east.
//
// res/maps/world_map3.svg, world_map1.svg and world_map2.svg are the astro-cartography map's
// backgrounds "Default", "Light" and "Countries". The map view stretches a background over its
// map rectangle and draws it shifted right by 1/35 of the width, the right-hand strip wrapped to
// the left edge; so these pictures begin at longitude -180 + 360/35 and are centred on 360/35
// degrees east, and after the shift every meridian lands on the map's grid.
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
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const PACKAGES = ["world-atlas@2.0.2", "d3-geo@3.1.1", "topojson-client@3.1.0"];
const WIDTH = 1780;
const HEIGHT = 1000;
const MAX_PATH_NODES = 20000;
const MIN_STEP = 1;
const root = join(dirname(fileURLToPath(import.meta.url)), "..");
const SHIFTED_CENTRE = 360 / 35;
// Pastel fills of the "Countries" map: neighbours never share one.
const COUNTRY_COLOURS = ["#F4D9A6", "#C8E3B0", "#F2B8A9", "#D8C6EA", "#F9EFA0", "#E8D0C0"];
const MAPS = [
  { file: "images/map-world.svg", centre: 10, ocean: "#1E2A36", land: () => "#55606B", border: "#8C98A4", width: 0.6 },
  { file: "res/maps/world_map3.svg", centre: SHIFTED_CENTRE, ocean: "#21507A", land: () => "#7D9A66", border: "#C3D1B4", width: 0.7 },
  { file: "res/maps/world_map1.svg", centre: SHIFTED_CENTRE, ocean: "#E6EEF6", land: () => "#FFFFFF", border: "#9FAEBE", width: 0.7 },
  { file: "res/maps/world_map2.svg", centre: SHIFTED_CENTRE, ocean: "#A9CBEB", land: (colour) => COUNTRY_COLOURS[colour], border: "#6C7A89", width: 0.7 },
];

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

// Greedy colouring of the countries' neighbour graph, largest neighbourhoods first.
function countryColours(topojson, atlas) {
  const geometries = atlas.objects.countries.geometries;
  const neighbours = topojson.neighbors(geometries);
  const order = geometries.map((_, i) => i).sort((a, b) => neighbours[b].length - neighbours[a].length || a - b);
  const colour = new Array(geometries.length).fill(-1);
  for (const i of order) {
    const taken = new Set(neighbours[i].map((j) => colour[j]));
    let c = 0;
    while (taken.has(c))
      ++c;
    if (c >= COUNTRY_COLOURS.length)
      throw new Error(`country ${i} needs more than ${COUNTRY_COLOURS.length} colours`);
    colour[i] = c;
  }
  return colour;
}

function worldMap({ d3, topojson, atlas }, map) {
  // Degrees of longitude and latitude, x from 0 to 360 and y from 0 to 180, then stretched.
  const degrees = d3.geoEquirectangular()
    .rotate([-map.centre, 0])
    .scale(180 / Math.PI)
    .translate([180, 90]);
  const stretch = d3.geoTransform({
    point(x, y) { this.stream.point(x * WIDTH / 360, y * HEIGHT / 180); },
  });
  const projection = { stream: (output) => degrees.stream(stretch.stream(output)) };
  const outline = new ThinnedOutline();
  const path = d3.geoPath(projection, outline);

  const countries = topojson.feature(atlas, atlas.objects.countries).features;
  const colours = countryColours(topojson, atlas);
  const sameFill = new Set(countries.map((_, i) => map.land(colours[i]))).size === 1;
  const shapes = [];
  countries.forEach((country, i) => {
    path(country);
    const { d, nodes } = outline.take();
    if (!d)
      return;
    if (nodes > MAX_PATH_NODES)
      throw new Error(`${country.properties.name}: ${nodes} nodes, more than QtSvg draws in one path`);
    shapes.push(sameFill ? `<path d="${d}"/>` : `<path fill="${map.land(colours[i])}" d="${d}"/>`);
  });
  return [
    `<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="${WIDTH}" height="${HEIGHT}" viewBox="0 0 ${WIDTH} ${HEIGHT}">`,
    `<rect width="${WIDTH}" height="${HEIGHT}" fill="${map.ocean}"/>`,
    `<g fill="${map.land(0)}" fill-rule="evenodd" stroke="${map.border}" stroke-width="${map.width}" stroke-linejoin="round">`,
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
  const data = await load(nodeModules);
  for (const map of MAPS) {
    const target = join(root, map.file);
    mkdirSync(dirname(target), { recursive: true });
    const svg = worldMap(data, map);
    writeFileSync(target, svg);
    console.log(`wrote ${svg.length} bytes to ${target}`);
  }
} finally {
  if (scratch)
    rmSync(scratch, { recursive: true, force: true });
}
