// Lights the picture up, its bright parts bleeding into their neighbours.
precision mediump float;

varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture0;
uniform vec2 u_texelSize;

const float kReach = 2.0; // no further than the gap between the frames of a sheet
const vec3 kGlow = vec3(0.75, 0.62, 0.4);

void main() {
    vec4 texel = texture2D(u_texture0, v_texCoord);
    vec3 around = vec3(0.0);
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            around += texture2D(u_texture0, v_texCoord + vec2(x, y) * kReach * u_texelSize).rgb;
        }
    }
    gl_FragColor = v_color * vec4(texel.rgb + kGlow * around / 9.0, texel.a);
}
