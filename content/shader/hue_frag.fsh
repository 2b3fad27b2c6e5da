// Turns colours about the grey axis.
precision mediump float;

varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture0;
uniform mat3 u_hue;
uniform float u_alpha;

void main() {
    vec4 texel = texture2D(u_texture0, v_texCoord);
    // u_hue comes multiplied by u_alpha, the opacity at the time it was set. Dividing that out
    // and using the vertex colour instead lets a shifted sprite still fade and take a tint.
    vec3 turned = u_hue * texel.rgb / max(u_alpha, 0.004);
    gl_FragColor = v_color * vec4(clamp(turned, 0.0, texel.a), texel.a);
}
