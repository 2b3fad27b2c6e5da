// Keeps only the brightness.
precision mediump float;

varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture0;

void main() {
    vec4 color = v_color * texture2D(u_texture0, v_texCoord);
    gl_FragColor = vec4(vec3(dot(color.rgb, vec3(0.3, 0.59, 0.11))), color.a);
}
