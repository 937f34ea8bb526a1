// zelto-mcp as the reference Model Context Protocol client sees it: started over standard input
// and output with a trimmed environment, HOME in a temporary folder.

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, existsSync, readFileSync, mkdirSync, copyFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

const program = process.env.ZELTO_MCP;
const home = mkdtempSync(join(tmpdir(), "zelto-mcp-client-"));
let client;

before(async () => {
  assert.ok(program, "ZELTO_MCP names the program");
  const env = { HOME: home, PATH: process.env.PATH };
  for (const name of ["ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"]) {
    if (process.env[name]) env[name] = process.env[name];
  }
  client = new Client({ name: "zelto-tests", version: "1.0.0" });
  await client.connect(new StdioClientTransport({ command: program, args: [], env, stderr: "ignore" }));
});

after(async () => {
  await client?.close();
  rmSync(home, { recursive: true, force: true });
});

test("the server introduces itself and lists its seven tools", async () => {
  assert.deepEqual(client.getServerVersion()?.name, "zelto");
  assert.deepEqual(client.getServerVersion()?.version, "1.0");
  const { tools } = await client.listTools();
  assert.deepEqual(tools.map((tool) => tool.name), [
    "list_templates", "describe_template", "create_part", "create_recipe",
    "get_open_part", "lookup_reference", "import_profile",
  ]);
});

test("a template is described", async () => {
  const result = await client.callTool({ name: "describe_template", arguments: { template_id: "gridfinity.bin" } });
  assert.equal(result.isError, false);
  assert.equal(result.structuredContent.id, "gridfinity.bin");
  assert.ok(result.structuredContent.fields.length > 0);
});

test("a part is created with its STL beside it", async () => {
  const result = await client.callTool({
    name: "create_part",
    arguments: { template_id: "shape.box", parameters: {}, export: "stl", open_in_zelto: false },
  });
  assert.equal(result.isError, false, result.content?.[0]?.text);
  const { files, triangles, opened_in_zelto: opened } = result.structuredContent;
  assert.equal(opened, false);
  assert.ok(files.document.startsWith(join(home, ".local/share/io.zelto.Zelto/Inbox/")));
  assert.ok(existsSync(files.document));
  const stl = readFileSync(files.mesh);
  // A binary STL: 80-byte header, the triangle count, 50 bytes per triangle.
  assert.equal(stl.readUInt32LE(80), triangles);
  assert.equal(stl.length, 84 + 50 * triangles);
});

test("an unknown tool is a protocol error, a wrong parameter a tool error", async () => {
  await assert.rejects(client.callTool({ name: "nope", arguments: {} }), (error) => error.code === -32602);
  const result = await client.callTool({
    name: "create_part",
    arguments: { template_id: "shape.box", parameters: { width: "wide" } },
  });
  assert.equal(result.isError, true);
  assert.match(result.content[0].text, /^The part was not created:\nwidth: wrong type/);
});

const drilledPlate = {
  title: "Drilled plate",
  steps: [
    { operation: "box", inputs: [], width: 40, depth: 30, height: 5 },
    { operation: "hole", inputs: [0], radius: 3 },
  ],
};

// A 3MF package is a ZIP archive: it starts with a local file header.
function assertPackage(path) {
  assert.equal(readFileSync(path).subarray(0, 4).toString("latin1"), "PK\u0003\u0004");
}

test("a recipe is built into a document and a 3MF package", async () => {
  const result = await client.callTool({
    name: "create_recipe",
    arguments: { recipe: drilledPlate, export: "3mf", open_in_zelto: false },
  });
  assert.equal(result.isError, false, result.content?.[0]?.text);
  assert.equal(result.structuredContent.title, "Drilled plate");
  assert.equal(result.structuredContent.closed_mesh, true);
  assert.ok(existsSync(result.structuredContent.files.document));
  assertPackage(result.structuredContent.files.mesh);
});

test("an SVG outline is extruded into a 3MF package", async () => {
  const content =
    '<svg xmlns="http://www.w3.org/2000/svg" width="40mm" height="30mm" viewBox="0 0 40 30">' +
    '<rect x="0" y="0" width="40" height="30"/></svg>';
  const result = await client.callTool({
    name: "import_profile",
    arguments: { content, height: 3, export: "3mf", open_in_zelto: false },
  });
  assert.equal(result.isError, false, result.content?.[0]?.text);
  assert.deepEqual(result.structuredContent.warnings, ["Read 1 closed outline(s) from SVG in mm, 40 \u00D7 30 mm."]);
  assert.deepEqual(result.structuredContent.size_mm, [40, 30, 3]);
  assertPackage(result.structuredContent.files.mesh);
});

test("a screw reference is looked up", async () => {
  const result = await client.callTool({ name: "lookup_reference", arguments: { table: "clearanceHole", size: "M3" } });
  assert.equal(result.isError, false);
  assert.deepEqual(result.content, [
    { type: "text", text: "M3 clearance hole (ISO 273): fine 3.2 mm, medium 3.4 mm, coarse 3.6 mm." },
  ]);
});

test("the open part is read once the application shares it", async () => {
  const before = await client.callTool({ name: "get_open_part", arguments: {} });
  assert.equal(before.isError, true);
  assert.match(before.content[0].text, /^No part is shared\./);

  const created = await client.callTool({
    name: "create_recipe",
    arguments: { recipe: drilledPlate, title: "Shared plate", open_in_zelto: false },
  });
  const shared = join(home, ".local/share/io.zelto.Zelto/Shared");
  mkdirSync(shared, { recursive: true });
  copyFileSync(created.structuredContent.files.document, join(shared, "current.zelto"));

  const result = await client.callTool({ name: "get_open_part", arguments: {} });
  assert.equal(result.isError, false, result.content?.[0]?.text);
  assert.deepEqual(Object.keys(result.structuredContent).sort(), ["recipe", "title"]);
  assert.equal(result.structuredContent.title, "Shared plate");
  assert.deepEqual(result.structuredContent.recipe, drilledPlate);
  assert.match(result.content[0].text, /^Shared plate: recipe \{"steps":\[\{"depth":30,/);
});

test("a title holding a lone surrogate is answered at once, with U+FFFD in its place", async () => {
  // JSON.stringify writes the lone surrogate as the escape \ud800, as broken strings reach servers.
  const result = await client.callTool(
    { name: "create_part", arguments: { template_id: "shape.box", parameters: {}, title: "Bac \ud800 test", open_in_zelto: false } },
    undefined,
    { timeout: 1000 },
  );
  assert.equal(result.isError, false, result.content?.[0]?.text);
  assert.equal(result.structuredContent.title, "Bac \ufffd test");
});

test("a title of 5 MB is refused and the connection stays usable", async () => {
  const result = await client.callTool({
    name: "create_part",
    arguments: { template_id: "shape.box", parameters: {}, title: "x".repeat(5_000_000), open_in_zelto: false },
  });
  assert.equal(result.isError, true);
  assert.deepEqual(result.content, [{ type: "text", text: "title is 5000000 bytes; at most 1024." }]);
  const { tools } = await client.listTools();
  assert.equal(tools.length, 7);
});

test("a recipe step without inputs is a primitive", async () => {
  const result = await client.callTool({
    name: "create_recipe",
    arguments: {
      recipe: { title: "Plain box", steps: [{ operation: "box", width: 20, depth: 20, height: 5 }] },
      open_in_zelto: false,
    },
  });
  assert.equal(result.isError, false, result.content?.[0]?.text);
  assert.ok(Math.abs(result.structuredContent.volume_cm3 - 2) < 1e-9, `${result.structuredContent.volume_cm3} cm³`);
  assert.deepEqual(result.structuredContent.size_mm, [20, 20, 5]);
  assert.equal(result.structuredContent.closed_mesh, true);
});
